#include "midi_chunks.h"

#include <algorithm>

#include "music/track_notes.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "text/event_row.h"
#include "text/field_text.h"

namespace son::midi {
namespace {

constexpr std::uint8_t textMeta = 0x01;
constexpr std::uint8_t trackNameMeta = 0x03;
constexpr std::uint8_t portMeta = 0x21;
constexpr std::uint8_t endOfTrackMeta = 0x2F;
constexpr std::uint8_t tempoMeta = 0x51;

// The characters of an event-list row before the event itself: its position.
constexpr std::size_t positionWidth = 12;

constexpr int keyPressure = 10;
constexpr int programChange = 12;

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

// Bar 1 (or the latest origin the export allows), or the bar line of the earliest event where
// one lies before it.
std::int32_t originOf(const Export& out) {
    std::int32_t earliest = out.latestOrigin;
    for (const Chunk& chunk : out.chunks) {
        if (!chunk.events.empty()) earliest = std::min(earliest, chunk.events.front().ticks);
    }
    return static_cast<std::int32_t>(floorDiv(earliest, grid::ticksPerBar) * grid::ticksPerBar);
}

// A track chunk of the events that start it and then the rest, its End of Track after the last
// one or at `end` where that is later.
Bytes chunkBytes(const std::vector<TimedMessage>& head, const std::vector<TimedMessage>& events, std::int32_t origin,
                 std::optional<std::int32_t> end = std::nullopt) {
    Bytes data;
    std::int32_t now = origin;
    for (const std::vector<TimedMessage>* part : {&head, &events}) {
        for (const TimedMessage& event : *part) {
            appendVarLength(data, static_cast<std::uint32_t>(event.ticks - now));
            now = event.ticks;
            data.insert(data.end(), event.message.begin(), event.message.end());
        }
    }
    appendVarLength(data, static_cast<std::uint32_t>(std::max(now, end.value_or(now)) - now));
    const Bytes endOfTrack = meta(endOfTrackMeta, "");
    data.insert(data.end(), endOfTrack.begin(), endOfTrack.end());
    Bytes out{'M', 'T', 'r', 'k'};
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The sequence's name, the song's first text block, the tempo asked for or else the song's own
// tempo events, the export's markers, and one at bar 1 where the music starts before it.
std::vector<TimedMessage> conductor(const SongTables& t, const Export& out, std::int32_t origin, std::optional<Tempo> tempo,
                                    ExportReport& report) {
    std::vector<TimedMessage> events;
    if (!out.sequenceName.empty()) events.push_back({origin, meta(trackNameMeta, out.sequenceName)});
    if (const std::string text = unpadded(t.textBlock[1]); !text.empty()) events.push_back({origin, meta(textMeta, text)});
    if (tempo) events.push_back({origin, setTempo(*tempo)});
    for (const Chunk& chunk : out.chunks) {
        if (tempo) break;
        events.insert(events.end(), chunk.tempos.begin(), chunk.tempos.end());
        report.songTempos += static_cast<int>(chunk.tempos.size());
    }
    events.insert(events.end(), out.markers.begin(), out.markers.end());
    if (origin < grid::barOneTick) events.push_back({grid::barOneTick, meta(markerMeta, "bar 1")});
    std::stable_sort(events.begin(), events.end(), [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; });
    return events;
}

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

// How a track's notes end within a window: a note-off for each note no NoteOff ends, at the time
// the notes of the track give it, and for each that the window's end cuts, there; and the
// NoteOffs that end notes the window leaves out or cuts, by their event numbers in order.
struct Endings {
    std::vector<TimedMessage> closings;
    std::vector<int> unplayedOffs;
};

Endings endingsOf(const TrackNotes& notes, const Part& part, const Window& window, ExportReport& report) {
    Endings endings;
    for (const Note& note : notes.notes) {
        const std::int32_t start = note.start + window.offset;
        const std::int32_t end = note.end + window.offset;
        const bool played = start >= window.from && start < window.to;
        const bool cut = played && end > window.to;
        if (!note.open() && (!played || cut)) endings.unplayedOffs.push_back(note.offEvent);
        const std::optional<int> pitch = part.pitchOf(note.pitch);
        if (!played || !pitch || !(note.open() || cut)) continue;
        const std::uint8_t status = statusOf(eventType::noteOff, part, note.channel);
        endings.closings.push_back({std::min(end, window.to), {status, static_cast<std::uint8_t>(*pitch), 64}, portOf(part)});
        ++(cut ? report.cutNotes : report.closedNotes);
    }
    std::sort(endings.unplayedOffs.begin(), endings.unplayedOffs.end());
    return endings;
}

bool isChannelStatus(std::uint8_t status) { return status >= 0x80 && status < 0xF0; }

}  // namespace

Bytes meta(std::uint8_t type, const std::string& data) {
    Bytes out{metaEvent, type};
    appendVarLength(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TrackEvents trackEvents(const SongTables& t, int track) {
    TrackEvents events{storedEvents(t, track), {}};
    events.notes = notesOf(track, events.stored);
    return events;
}

Chunk chunkOf(const TrackEvents& track, const Part& part, std::string name, ExportReport& report, const Window& window) {
    Chunk chunk{std::move(name), part, {}, {}};
    // A NoteOff at the window's end still ends its note there.
    const auto inside = [&window](std::int32_t ticks, int type) {
        return ticks >= window.from && (ticks < window.to || (ticks == window.to && type == eventType::noteOff));
    };
    Endings endings = endingsOf(track.notes, part, window, report);
    const std::vector<int>& unplayedOffs = endings.unplayedOffs;
    chunk.events.reserve(track.stored.size() + endings.closings.size());
    for (std::size_t k = 0; k < track.stored.size(); ++k) {
        const DecodedEvent& e = track.stored[k];
        const int n = static_cast<int>(k) + 1;
        const std::int32_t ticks = e.ticks + window.offset;
        if (!inside(ticks, e.type)) continue;
        if (e.type == eventType::noteOff && std::binary_search(unplayedOffs.begin(), unplayedOffs.end(), n)) continue;
        std::optional<MessageBytes> message = partMessage(e, part);
        if (!message) {
            if (e.type == eventType::note) ++report.leftOutNotes;
            continue;
        }
        count(e, part, report);
        chunk.events.push_back({ticks, std::move(*message), portOf(part)});
        if (e.type != eventType::pUser || e.data != absoluteTempo) continue;
        if (const std::optional<Tempo> tempo = Tempo::ofBpm(e.value / 2)) {
            chunk.tempos.push_back({ticks, setTempo(*tempo)});
        } else {
            ++report.slowTempos;
        }
    }
    chunk.events.insert(chunk.events.end(), endings.closings.begin(), endings.closings.end());
    const auto byTime = [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; };
    // A track stored in time order, as most are, is in order already.
    if (!std::is_sorted(chunk.events.begin(), chunk.events.end(), byTime)) std::stable_sort(chunk.events.begin(), chunk.events.end(), byTime);
    return chunk;
}

MidiFile fileOf(const SongTables& t, Export out, std::optional<Tempo> tempo) {
    std::vector<Chunk>& chunks = out.chunks;
    const std::int32_t origin = originOf(out);
    out.report.trackChunks = static_cast<int>(chunks.size());
    out.report.originBar = musicalPos(origin).bar;
    MidiFile file{{'M', 'T', 'h', 'd'}, out.report};
    appendBigEndian(file.bytes, 6, 4);
    appendBigEndian(file.bytes, 1, 2);  // several tracks played together
    appendBigEndian(file.bytes, static_cast<std::uint32_t>(chunks.size() + 1), 2);
    appendBigEndian(file.bytes, ticksPerQuarter, 2);
    const Bytes first = chunkBytes({}, conductor(t, out, origin, tempo, file.report), origin, out.end);
    file.bytes.insert(file.bytes.end(), first.begin(), first.end());
    for (Chunk& chunk : chunks) {
        std::vector<TimedMessage> start{{origin, meta(trackNameMeta, chunk.name)}};
        if (asPlayed(chunk.part)) start.push_back({origin, {metaEvent, portMeta, 1, static_cast<std::uint8_t>(portOf(chunk.part))}});
        if (std::optional<TimedMessage> program = programOf(chunk.part, origin, file.report)) start.push_back(*program);
        const Bytes bytes = chunkBytes(start, chunk.events, origin);
        file.bytes.insert(file.bytes.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// The channel messages of every chunk in time order, and the tempo map from the same rule as the
// file's conductor: the tempo asked for, else the song's, else the standard's 120.
Performance performanceOf(Export out, std::optional<Tempo> tempo) {
    Performance played;
    played.origin = originOf(out);
    played.report = out.report;
    played.report.trackChunks = static_cast<int>(out.chunks.size());
    played.report.originBar = musicalPos(played.origin).bar;
    if (out.end) played.end = *out.end - played.origin;
    std::size_t count = 0;
    for (const Chunk& chunk : out.chunks) count += chunk.events.size() + 1;
    played.messages.reserve(count);
    for (const Chunk& chunk : out.chunks) {
        if (std::optional<TimedMessage> program = programOf(chunk.part, 0, played.report)) played.messages.push_back(*program);
        for (const TimedMessage& event : chunk.events) {
            if (!event.message.empty() && isChannelStatus(event.message.front())) {
                played.messages.push_back({event.ticks - played.origin, event.message, event.port});
            }
        }
        for (const TimedMessage& change : chunk.tempos) {
            if (tempo) break;
            const MessageBytes& m = change.message;
            played.tempos.push_back({change.ticks - played.origin, static_cast<std::uint32_t>(m[3] << 16 | m[4] << 8 | m[5])});
            ++played.report.songTempos;
        }
    }
    const auto byTime = [](const auto& a, const auto& b) { return a.ticks < b.ticks; };
    // One chunk's messages are in time order already, and a song on one channel is one chunk.
    if (!std::is_sorted(played.messages.begin(), played.messages.end(), byTime)) {
        std::stable_sort(played.messages.begin(), played.messages.end(), byTime);
    }
    std::stable_sort(played.tempos.begin(), played.tempos.end(), byTime);
    if (tempo) played.tempos.push_back({0, tempo->quarterMicroseconds()});
    if (played.tempos.empty() || played.tempos.front().ticks > 0) played.tempos.insert(played.tempos.begin(), {0, standardQuarter});
    return played;
}

Bytes eventMessage(const EventBytes& bytes) {
    const MessageBytes message = partMessage(decodeEvent(bytes), Part{}).value_or(MessageBytes{});
    return {message.begin(), message.end()};
}

std::optional<MessageBytes> partMessage(const DecodedEvent& e, const Part& part) {
    if (e.endMarker) return MessageBytes{};
    if (!isChannelMessage(e.type)) {
        const std::string row = eventRow(e).substr(positionWidth);
        return meta(textMeta, row.substr(std::min(row.find_first_not_of(' '), row.size())));
    }
    const std::optional<int> d1 = isKeyed(e.type) ? part.pitchOf(e.data) : std::optional<int>(e.data % 128);
    if (!d1) return std::nullopt;
    const int stored = std::min(127, e.value / 2);
    const int d2 = e.type == eventType::note ? part.velocityOf(stored) : stored;
    const std::uint8_t status = statusOf(e.type, part, e.number);
    if (dataBytesOf(e.type) == 1) return MessageBytes{status, static_cast<std::uint8_t>(*d1)};
    return MessageBytes{status, static_cast<std::uint8_t>(*d1), static_cast<std::uint8_t>(d2)};
}

}  // namespace son::midi
