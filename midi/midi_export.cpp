#include "midi/midi_export.h"

#include <algorithm>
#include <cmath>

#include "music/track_notes.h"
#include "song/musical_time.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "text/event_row.h"
#include "text/field_text.h"

namespace son::midi {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t metaEvent = 0xFF;
constexpr std::uint8_t textMeta = 0x01;
constexpr std::uint8_t trackNameMeta = 0x03;
constexpr std::uint8_t markerMeta = 0x06;
constexpr std::uint8_t portMeta = 0x21;
constexpr std::uint8_t endOfTrackMeta = 0x2F;
constexpr std::uint8_t tempoMeta = 0x51;

// The characters of an event-list row before the event itself: its position.
constexpr std::size_t positionWidth = 12;

struct Chunk {
    std::string name;
    Part part;
    std::vector<TimedMessage> events;
    std::vector<TimedMessage> tempos;  // Set Tempo events, for the conductor
};

constexpr int keyPressure = 10;
constexpr int programChange = 12;
constexpr int channelsPerPort = 16;

// The P_USER event that sets the tempo: "abs. Tempo", its beats a minute in byte 5 halved.
constexpr int absoluteTempo = 1;

void appendVarLength(Bytes& out, std::uint32_t v) {
    Bytes reversed{static_cast<std::uint8_t>(v & 0x7F)};
    for (v >>= 7; v != 0; v >>= 7) reversed.push_back(static_cast<std::uint8_t>(0x80 | (v & 0x7F)));
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

void appendBigEndian(Bytes& out, std::uint32_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) out.push_back(static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF));
}

Bytes meta(std::uint8_t type, const std::string& data) {
    Bytes out{metaEvent, type};
    appendVarLength(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool isChannelMessage(int type) { return type >= eventType::noteOff && type <= eventType::pitchWheel; }

// A channel message's status, and how many data bytes it carries.
int dataBytesOf(int type) { return type == programChange || type == 13 ? 1 : 2; }

// The events whose first data byte is a note number, which a part transposes.
bool isKeyed(int type) { return type == eventType::noteOff || type == eventType::note || type == keyPressure; }

bool asPlayed(const Part& part) { return part.playing == Playing::asPlayed; }

// What an event adds to the report, where the part plays it.
void count(const DecodedEvent& e, const Part& part, ExportReport& report) {
    if (!isChannelMessage(e.type)) {
        ++report.textEvents;
        return;
    }
    if (e.type == eventType::note) {
        ++report.notes;
    } else if (e.type == eventType::noteOff) {
        ++report.noteOffs;
    } else {
        ++report.otherChannelMessages;
    }
    if (!part.channel && e.number > 15) ++report.foldedChannels;
    if (e.data > 127 && !(asPlayed(part) && isKeyed(e.type))) ++report.foldedData;
}

Bytes setTempo(Tempo tempo) {
    Bytes message{metaEvent, tempoMeta, 3};
    appendBigEndian(message, tempo.quarterMicroseconds(), 3);
    return message;
}

std::uint8_t statusOf(int type, const Part& part, int channelByte) {
    return static_cast<std::uint8_t>(type << 4 | (part.channelOf(channelByte) % channelsPerPort));
}

int portOf(const Part& part) { return part.channel ? *part.channel / channelsPerPort : 0; }

// A note-off for each note no NoteOff ends, at the time the notes of the track give it.
void closeOpenNotes(const SongTables& t, Chunk& chunk, ExportReport& report) {
    const Part& part = chunk.part;
    for (const Note& note : trackNotes(t, part.track).notes) {
        const std::optional<int> pitch = part.pitchOf(note.pitch);
        if (!note.open() || !pitch) continue;
        const std::uint8_t status = statusOf(eventType::noteOff, part, note.channel);
        chunk.events.push_back({note.end, {status, static_cast<std::uint8_t>(*pitch), 64}, portOf(part)});
        ++report.closedNotes;
    }
}

Chunk chunkOf(const SongTables& t, const Part& part, std::string name, ExportReport& report) {
    Chunk chunk{std::move(name), part, {}, {}};
    forEachStoredEvent(t, part.track, [&](int, const DecodedEvent& e) {
        if (e.endMarker) return;
        std::optional<Bytes> message = partMessage(e, part);
        if (!message) {
            if (e.type == eventType::note) ++report.leftOutNotes;
            return;
        }
        count(e, part, report);
        chunk.events.push_back({e.ticks, std::move(*message), portOf(part)});
        if (e.type != eventType::pUser || e.data != absoluteTempo) return;
        if (const std::optional<Tempo> tempo = Tempo::ofBpm(e.value / 2)) chunk.tempos.push_back({e.ticks, setTempo(*tempo)});
    });
    closeOpenNotes(t, chunk, report);
    std::stable_sort(chunk.events.begin(), chunk.events.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; });
    return chunk;
}

// Bar 1, or the bar line of the earliest event where one lies before it.
std::int32_t originOf(const std::vector<Chunk>& chunks) {
    std::int32_t earliest = grid::barOneTick;
    for (const Chunk& chunk : chunks) {
        if (!chunk.events.empty()) earliest = std::min(earliest, chunk.events.front().ticks);
    }
    return static_cast<std::int32_t>(floorDiv(earliest, grid::ticksPerBar) * grid::ticksPerBar);
}

Bytes chunkBytes(const std::vector<TimedMessage>& events, std::int32_t origin) {
    Bytes data;
    std::int32_t now = origin;
    for (const TimedMessage& event : events) {
        appendVarLength(data, static_cast<std::uint32_t>(event.ticks - now));
        now = event.ticks;
        data.insert(data.end(), event.message.begin(), event.message.end());
    }
    appendVarLength(data, 0);
    const Bytes end = meta(endOfTrackMeta, "");
    data.insert(data.end(), end.begin(), end.end());
    Bytes out{'M', 'T', 'r', 'k'};
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The sequence's name, the song's first text block, the tempo asked for or else the song's own
// tempo events, and a marker at bar 1 where the music starts before it.
std::vector<TimedMessage> conductor(const SongTables& t, const std::string& sequenceName, std::int32_t origin,
                                    std::optional<Tempo> tempo, const std::vector<Chunk>& chunks, ExportReport& report) {
    std::vector<TimedMessage> events;
    if (!sequenceName.empty()) events.push_back({origin, meta(trackNameMeta, sequenceName)});
    if (const std::string text = unpadded(t.textBlock[1]); !text.empty()) events.push_back({origin, meta(textMeta, text)});
    if (tempo) events.push_back({origin, setTempo(*tempo)});
    for (const Chunk& chunk : chunks) {
        if (tempo) break;
        events.insert(events.end(), chunk.tempos.begin(), chunk.tempos.end());
        report.songTempos += static_cast<int>(chunk.tempos.size());
    }
    if (origin != grid::barOneTick) events.push_back({grid::barOneTick, meta(markerMeta, "bar 1")});
    std::stable_sort(events.begin(), events.end(), [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; });
    return events;
}

// What an export holds before it is written: its chunks, what it counted, and its sequence name.
struct Export {
    std::string sequenceName;
    std::vector<Chunk> chunks;
    ExportReport report;
};

// A part's program, where its channel has one: counted, and the message that sets it. A part with
// no channel of the song's has no instrument to count.
std::optional<TimedMessage> programOf(const Part& part, std::int32_t at, ExportReport& report) {
    if (!asPlayed(part) || !part.channel) return std::nullopt;
    if (!part.program) {
        ++report.withoutProgram;
        return std::nullopt;
    }
    ++report.programs;
    return TimedMessage{at, {statusOf(programChange, part, 0), static_cast<std::uint8_t>(*part.program)}, portOf(part)};
}

Export trackExport(const SongTables& t, const Part& part) {
    Export out;
    out.chunks.push_back(chunkOf(t, part, unpadded(t.trackName[part.track]), out.report));
    return out;
}

Export patternExport(const SongTables& t, int entry, Playing playing) {
    Export out{unpadded(t.patternName[patternOf(t, entry)]), {}, {}};
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        const Part part = slotPart(t, entry, s, playing);
        Chunk chunk = chunkOf(t, part, "slot " + std::to_string(s) + ": " + unpadded(t.trackName[part.track]), out.report);
        if (!chunk.events.empty()) out.chunks.push_back(std::move(chunk));
    }
    return out;
}

MidiFile fileOf(const SongTables& t, Export out, std::optional<Tempo> tempo) {
    std::vector<Chunk>& chunks = out.chunks;
    const std::int32_t origin = originOf(chunks);
    out.report.trackChunks = static_cast<int>(chunks.size());
    out.report.originBar = musicalPos(origin).bar;
    MidiFile file{{'M', 'T', 'h', 'd'}, out.report};
    appendBigEndian(file.bytes, 6, 4);
    appendBigEndian(file.bytes, 1, 2);  // several tracks played together
    appendBigEndian(file.bytes, static_cast<std::uint32_t>(chunks.size() + 1), 2);
    appendBigEndian(file.bytes, ticksPerQuarter, 2);
    const Bytes first = chunkBytes(conductor(t, out.sequenceName, origin, tempo, chunks, file.report), origin);
    file.bytes.insert(file.bytes.end(), first.begin(), first.end());
    for (Chunk& chunk : chunks) {
        std::vector<TimedMessage> start{{origin, meta(trackNameMeta, chunk.name)}};
        if (asPlayed(chunk.part)) start.push_back({origin, {metaEvent, portMeta, 1, static_cast<std::uint8_t>(portOf(chunk.part))}});
        if (std::optional<TimedMessage> program = programOf(chunk.part, origin, file.report)) start.push_back(*program);
        chunk.events.insert(chunk.events.begin(), start.begin(), start.end());
        const Bytes bytes = chunkBytes(chunk.events, origin);
        file.bytes.insert(file.bytes.end(), bytes.begin(), bytes.end());
    }
    return file;
}

bool isChannelStatus(std::uint8_t status) { return status >= 0x80 && status < 0xF0; }

// The channel messages of every chunk in time order, and the tempo map from the same rule as the
// file's conductor: the tempo asked for, else the song's, else the standard's 120.
Performance performanceOf(Export out, std::optional<Tempo> tempo) {
    Performance played;
    played.origin = originOf(out.chunks);
    played.report = out.report;
    played.report.trackChunks = static_cast<int>(out.chunks.size());
    played.report.originBar = musicalPos(played.origin).bar;
    for (const Chunk& chunk : out.chunks) {
        if (std::optional<TimedMessage> program = programOf(chunk.part, 0, played.report)) played.messages.push_back(*program);
        for (const TimedMessage& event : chunk.events) {
            if (!event.message.empty() && isChannelStatus(event.message.front())) {
                played.messages.push_back({event.ticks - played.origin, event.message, event.port});
            }
        }
        for (const TimedMessage& change : chunk.tempos) {
            if (tempo) break;
            const Bytes& m = change.message;
            played.tempos.push_back({change.ticks - played.origin, static_cast<std::uint32_t>(m[3] << 16 | m[4] << 8 | m[5])});
            ++played.report.songTempos;
        }
    }
    const auto byTime = [](const auto& a, const auto& b) { return a.ticks < b.ticks; };
    std::stable_sort(played.messages.begin(), played.messages.end(), byTime);
    std::stable_sort(played.tempos.begin(), played.tempos.end(), byTime);
    if (tempo) played.tempos.push_back({0, tempo->quarterMicroseconds()});
    if (played.tempos.empty() || played.tempos.front().ticks > 0) played.tempos.insert(played.tempos.begin(), {0, standardQuarter});
    return played;
}

}  // namespace

Bytes eventMessage(const EventBytes& bytes) { return partMessage(decodeEvent(bytes), Part{}).value_or(Bytes{}); }

std::optional<Bytes> partMessage(const DecodedEvent& e, const Part& part) {
    if (e.endMarker) return Bytes{};
    if (!isChannelMessage(e.type)) {
        const std::string row = eventRow(e).substr(positionWidth);
        return meta(textMeta, row.substr(std::min(row.find_first_not_of(' '), row.size())));
    }
    const std::optional<int> d1 = isKeyed(e.type) ? part.pitchOf(e.data) : std::optional<int>(e.data % 128);
    if (!d1) return std::nullopt;
    const int stored = std::min(127, e.value / 2);
    const int d2 = e.type == eventType::note ? part.velocityOf(stored) : stored;
    const std::uint8_t status = statusOf(e.type, part, e.number);
    if (dataBytesOf(e.type) == 1) return Bytes{status, static_cast<std::uint8_t>(*d1)};
    return Bytes{status, static_cast<std::uint8_t>(*d1), static_cast<std::uint8_t>(d2)};
}

std::optional<Tempo> Tempo::ofBpm(double bpm) {
    // NaN fails both comparisons.
    if (!(bpm >= slowestBpm && bpm <= fastestBpm)) return std::nullopt;
    const auto microseconds = static_cast<std::uint32_t>(std::lround(fastestBpm / bpm));
    return Tempo(std::clamp<std::uint32_t>(microseconds, 1, longestQuarter));
}

MidiFile exportTrack(const SongTables& t, int track, Options options) {
    return fileOf(t, trackExport(t, trackPart(t, track, options.playing)), options.tempo);
}

MidiFile exportSlot(const SongTables& t, int entry, int slot, Options options) {
    return fileOf(t, trackExport(t, slotPart(t, entry, slot, options.playing)), options.tempo);
}

MidiFile exportPattern(const SongTables& t, int entry, Options options) {
    return fileOf(t, patternExport(t, entry, options.playing), options.tempo);
}

Performance performTrack(const SongTables& t, int track, Options options) {
    return performanceOf(trackExport(t, trackPart(t, track, options.playing)), options.tempo);
}

Performance performSlot(const SongTables& t, int entry, int slot, Options options) {
    return performanceOf(trackExport(t, slotPart(t, entry, slot, options.playing)), options.tempo);
}

Performance performPattern(const SongTables& t, int entry, Options options) {
    return performanceOf(patternExport(t, entry, options.playing), options.tempo);
}

double Performance::secondsAt(std::int32_t ticks) const {
    double seconds = 0;
    for (std::size_t k = 0; k < tempos.size(); ++k) {
        const std::int32_t from = tempos[k].ticks;
        if (from >= ticks) break;
        const std::int32_t to = k + 1 < tempos.size() ? std::min(ticks, tempos[k + 1].ticks) : ticks;
        seconds += static_cast<double>(to - from) * tempos[k].quarterMicroseconds / 1e6 / ticksPerQuarter;
    }
    return seconds;
}

std::int32_t Performance::ticksAt(double seconds) const {
    double elapsed = 0;
    for (std::size_t k = 0; k < tempos.size(); ++k) {
        const double perTick = tempos[k].quarterMicroseconds / 1e6 / ticksPerQuarter;
        const bool last = k + 1 == tempos.size();
        const double span = last ? 0 : (tempos[k + 1].ticks - tempos[k].ticks) * perTick;
        if (last || elapsed + span > seconds) return tempos[k].ticks + static_cast<std::int32_t>((seconds - elapsed) / perTick);
        elapsed += span;
    }
    return 0;
}

std::string reportText(const ExportReport& r) {
    std::string text = "wrote " + std::to_string(r.trackChunks) + (r.trackChunks == 1 ? " track: " : " tracks: ") +
                       std::to_string(r.notes) + " notes, " + std::to_string(r.noteOffs) + " note-offs, " +
                       std::to_string(r.otherChannelMessages) + " other channel messages, " +
                       std::to_string(r.textEvents) + " events kept as text; time 0 is bar " +
                       std::to_string(r.originBar);
    if (r.foldedChannels > 0) text += "; " + std::to_string(r.foldedChannels) + " channels above 15 folded into 0-15";
    if (r.foldedData > 0) text += "; " + std::to_string(r.foldedData) + " data bytes above 127 folded into 0-127";
    if (r.songTempos > 0) text += "; " + std::to_string(r.songTempos) + " of the song's tempo events set the tempo";
    if (r.closedNotes > 0) text += "; " + std::to_string(r.closedNotes) + " notes still on at the end closed";
    if (r.leftOutNotes > 0) text += "; " + std::to_string(r.leftOutNotes) + " notes outside 0-127 left out";
    if (r.programs + r.withoutProgram > 0) {
        text += "; " + std::to_string(r.programs) + (r.programs == 1 ? " part" : " parts") + " with a program, " +
                std::to_string(r.withoutProgram) + " on a channel without one";
    }
    return text;
}

}  // namespace son::midi
