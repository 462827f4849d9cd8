// The whole song as one file and one performance: each entry's slots as chunks within the entry's
// span of the time line, gathered into one chunk for each channel they sound on. A user of a MIDI
// editor edits an instrument line through the song: the tracks a slot plays change from pattern
// to pattern, but a channel and its instrument stay.
#include <algorithm>
#include <array>
#include <map>
#include <numeric>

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
    std::vector<TimedMessage> events;  // each chunk's in time order, chunk after chunk
    std::vector<TimedMessage> tempos;
};

// A line's events in time order; at one tick, in the order they were gathered. The messages move
// once, to places counted out by tick where the ticks lie close together (as a song's do), else
// found by sorting small keys that hold each one's place.
void orderInTime(std::vector<TimedMessage>& events) {
    const auto byTime = [](const TimedMessage& a, const TimedMessage& b) { return a.ticks < b.ticks; };
    if (std::is_sorted(events.begin(), events.end(), byTime)) return;
    const auto [low, high] = std::minmax_element(events.begin(), events.end(), byTime);
    const auto range = static_cast<std::size_t>(static_cast<std::int64_t>(high->ticks) - low->ticks + 1);
    std::vector<std::uint32_t> order(events.size());
    if (range <= 4 * events.size()) {
        std::vector<std::uint32_t> at(range + 1, 0);
        for (const TimedMessage& m : events) ++at[static_cast<std::size_t>(m.ticks - low->ticks) + 1];
        std::partial_sum(at.begin(), at.end(), at.begin());
        for (std::size_t k = 0; k < events.size(); ++k) order[at[static_cast<std::size_t>(events[k].ticks - low->ticks)]++] = static_cast<std::uint32_t>(k);
    } else {
        std::iota(order.begin(), order.end(), 0U);
        std::stable_sort(order.begin(), order.end(), [&events](std::uint32_t a, std::uint32_t b) { return events[a].ticks < events[b].ticks; });
    }
    std::vector<TimedMessage> ordered;
    ordered.reserve(events.size());
    for (const std::uint32_t k : order) ordered.push_back(std::move(events[k]));
    events = std::move(ordered);
}

// A chunk's events into the lines of their channels.
void gather(std::map<int, ChannelLine>& lines, Chunk chunk, Playing playing) {
    if (chunk.events.empty()) return;
    const auto first = std::find_if(chunk.events.begin(), chunk.events.end(), isChannelMessage);
    const int own = chunk.part.channel ? *chunk.part.channel : first != chunk.events.end() ? channelOf(*first) : 0;
    // A chunk's messages mostly share one channel: its line is looked up again only when it changes.
    int lastChannel = -1;
    ChannelLine* line = nullptr;
    for (TimedMessage& m : chunk.events) {
        const int channel = isChannelMessage(m) ? channelOf(m) : own;
        if (channel != lastChannel) {
            line = &lines[channel];
            line->part.playing = playing;
            lastChannel = channel;
        }
        line->events.push_back(std::move(m));
    }
    ChannelLine& ownLine = lines[own];
    if (chunk.part.channel && !ownLine.part.channel) ownLine.part = chunk.part;
    ownLine.tempos.insert(ownLine.tempos.end(), chunk.tempos.begin(), chunk.tempos.end());
}

// Each line's room for all its events at once: the song's may be millions, which growing by
// steps would move again and again.
void reserveLines(std::map<int, ChannelLine>& lines, const std::vector<Chunk>& chunks) {
    std::array<std::size_t, 4 * channelsPerPort> counts{};
    for (const Chunk& chunk : chunks) {
        for (const TimedMessage& m : chunk.events) {
            if (isChannelMessage(m)) ++counts[static_cast<std::size_t>(channelOf(m))];
        }
    }
    for (std::size_t channel = 0; channel < counts.size(); ++channel) {
        if (counts[channel] > 0) lines[static_cast<int>(channel)].events.reserve(counts[channel] + counts[channel] / 8);
    }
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
    std::vector<Chunk> chunks;
    // Each track decoded once, however many slots of the song play it.
    std::map<int, TrackEvents> decoded;
    for (const EntrySpan& span : timeline.spans) {
        if (span.from >= span.to) continue;
        out.markers.push_back({span.start, meta(markerMeta, markerText(t, span.entry))});
        const Window window{span.start - grid::barOneTick, span.from, span.to};
        for (int s = 1; s <= layout::slotsPerPattern; ++s) {
            const Part part = slotPart(t, span.entry, s, playing);
            auto [known, added] = decoded.try_emplace(part.track);
            if (added) known->second = trackEvents(t, part.track);
            chunks.push_back(chunkOf(known->second, part, {}, out.report, window));
        }
    }
    reserveLines(lines, chunks);
    for (Chunk& chunk : chunks) gather(lines, std::move(chunk), playing);
    for (auto& [channel, line] : lines) {
        orderInTime(line.events);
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
