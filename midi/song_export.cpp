// The whole song as one file and one performance: each entry's slots as chunks within the entry's
// span of the time line, gathered into one chunk for each channel they sound on. A user of a MIDI
// editor edits an instrument line through the song: the tracks a slot plays change from pattern
// to pattern, but a channel and its instrument stay.
#include <algorithm>
#include <map>

#include "midi/midi_export.h"
#include "midi_chunks.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "text/field_text.h"

namespace son::midi {
namespace {

bool isChannelMessage(const TimedMessage& m) { return !m.message.empty() && m.message.front() >= 0x80 && m.message.front() < 0xF0; }

// The channel a message sounds on, 0..63: port * 16 + its MIDI channel.
int channelOf(const TimedMessage& m) { return m.port * channelsPerPort + (m.message.front() & 0x0F); }

// One channel's events through the song, and the part that stands for it: one with the song's
// channel where any has it, for its program and port.
struct ChannelLine {
    Part part;
    std::vector<TimedMessage> events;
    std::vector<TimedMessage> tempos;
};

void gather(std::map<int, ChannelLine>& lines, Chunk chunk, Playing playing) {
    if (chunk.events.empty()) return;
    const auto first = std::find_if(chunk.events.begin(), chunk.events.end(), isChannelMessage);
    const int own = chunk.part.channel ? *chunk.part.channel : first != chunk.events.end() ? channelOf(*first) : 0;
    for (TimedMessage& m : chunk.events) {
        ChannelLine& line = lines[isChannelMessage(m) ? channelOf(m) : own];
        line.part.playing = playing;
        line.events.push_back(std::move(m));
    }
    ChannelLine& line = lines[own];
    if (chunk.part.channel && !line.part.channel) line.part = chunk.part;
    line.tempos.insert(line.tempos.end(), chunk.tempos.begin(), chunk.tempos.end());
}

std::string lineName(const SongTables& t, int channel, const Part& part) {
    std::string name = "channel " + std::to_string(channel % channelsPerPort + 1);
    if (channel >= channelsPerPort) name += " port " + std::to_string(channel / channelsPerPort + 1);
    if (!part.channel) return name;
    const std::string instrument = unpadded(t.chanInstName[*part.channel + 1]);
    return instrument.empty() ? name : name + ": " + instrument;
}

// The song's first line of text names the sequence.
std::string songTitle(const SongTables& t) {
    const std::string text = unpadded(t.textBlock[1]);
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string markerText(const SongTables& t, int entry) {
    const std::string title = unpadded(entryTitle(t, entry));
    return title.empty() ? "entry " + std::to_string(entry) : title;
}

Export songExport(const SongTables& t, const SongTimeline& timeline, Playing playing) {
    Export out;
    out.sequenceName = songTitle(t);
    out.latestOrigin = timeline.begin;
    out.end = timeline.end;
    std::map<int, ChannelLine> lines;
    for (const EntrySpan& span : timeline.spans) {
        if (span.from >= span.to) continue;
        out.markers.push_back({span.start, meta(markerMeta, markerText(t, span.entry))});
        const Window window{span.start - grid::barOneTick, span.from, span.to};
        for (int s = 1; s <= layout::slotsPerPattern; ++s) {
            gather(lines, chunkOf(t, slotPart(t, span.entry, s, playing), {}, out.report, window), playing);
        }
    }
    const auto byTime = [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; };
    for (auto& [channel, line] : lines) {
        std::stable_sort(line.events.begin(), line.events.end(), byTime);
        out.chunks.push_back({lineName(t, channel, line.part), line.part, std::move(line.events), std::move(line.tempos)});
    }
    return out;
}

}  // namespace

MidiFile exportSong(const SongTables& t, const SongTimeline& timeline, Options options) {
    return fileOf(t, songExport(t, timeline, options.playing), options.tempo);
}

Performance performSong(const SongTables& t, const SongTimeline& timeline, Options options) {
    return performanceOf(songExport(t, timeline, options.playing), options.tempo);
}

}  // namespace son::midi
