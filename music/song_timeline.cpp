/*
 * Lays an arrangement out on the song's tick line. Entries are sorted by start, and each becomes a
 * span that runs from its upbeat to the next later start. Where nothing follows, the span runs to
 * one tick past its pattern's last event. The first entry playing the highest pattern marks the
 * end, and entries from its start on get empty spans. entryAt, fromEntry and between then look up,
 * cut and clip that timeline, and notesInSpan moves a track's notes into one span's song time.
 */
#include "music/song_timeline.h"

#include <algorithm>

#include "song/song_layout.h"
#include "song/song_records.h"

namespace son {
namespace {

// The latest tick of any event of a pattern's slots, as the pattern counts it; none where they
// hold no events (pattern 100 has no slots).
std::optional<std::int32_t> lastPatternTick(const SongTables& t, int pattern) {
    std::optional<std::int32_t> last;
    if (pattern >= layout::patternCount) return last;
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        forEachStoredEvent(t, t.slotTrack[s][pattern], [&](int, const DecodedEvent& e) {
            // The first event seeds the maximum through value_or, so a pattern with no events
            // stays without a value instead of reporting 0.
            if (!e.endMarker) last = std::max(last.value_or(e.ticks), e.ticks);
        });
    }
    return last;
}

struct Placed {
    int entry = 0;
    DecodedEntry fields;
};

// Entries 1..count by start, then by list order.
std::vector<Placed> inTimeOrder(const SongTables& t, int count) {
    std::vector<Placed> placed;
    for (int n = 1; n <= count; ++n) placed.push_back({n, decodeEntry(t, n)});
    // The sort is stable, so entries sharing a start keep their list order, which entryAt relies
    // on to choose the earlier one.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.fields.start < b.fields.start; });
    return placed;
}

}  // namespace

SongTimeline songTimeline(const SongTables& t, int count) {
    const std::vector<Placed> placed = inTimeOrder(t, count);
    SongTimeline line;
    // placed is in time order, so when several entries play the highest pattern, the earliest is
    // the end.
    const auto ending = std::find_if(placed.begin(), placed.end(), [](const Placed& p) { return p.fields.pattern == layout::highestPattern; });
    if (ending != placed.end()) line.endEntry = ending->entry;
    for (auto at = placed.begin(); at != placed.end(); ++at) {
        const DecodedEntry& e = at->fields;
        if (e.pattern == layout::highestPattern) continue;
        EntrySpan span{at->entry, e.pattern, e.nesting, e.start, e.start, e.start};
        // An entry starting at or after the end keeps a span with from and to equal to its start,
        // so it covers no time.
        if (line.endEntry && e.start >= ending->fields.start) {
            line.spans.push_back(span);
            continue;
        }
        span.from = std::max(0, span.songTick(e.upbeat));
        // The search looks for a strictly later start, so entries sharing one start all end at the
        // same next start: entries at 0, 0 and 96 give the first two spans to = 96.
        const auto next = std::find_if(at, placed.end(), [&](const Placed& p) { return p.fields.start > e.start; });
        if (next != placed.end()) {
            span.to = next->fields.start;
        } else if (const std::optional<std::int32_t> last = lastPatternTick(t, e.pattern)) {
            span.to = span.songTick(*last) + 1;
        }
        // An upbeat can move from past the next start; to is lifted so that no span runs
        // backwards.
        span.to = std::max(span.from, span.to);
        line.spans.push_back(span);
    }
    if (line.endEntry) {
        line.end = ending->fields.start;
    } else {
        // Without an end entry, the song ends where the last span stops.
        for (const EntrySpan& span : line.spans) line.end = std::max(line.end, span.to);
    }
    return line;
}

std::optional<int> entryAt(const SongTimeline& timeline, std::int32_t tick) {
    if (timeline.spans.empty()) return std::nullopt;
    const EntrySpan* sounding = &timeline.spans.front();
    for (const EntrySpan& span : timeline.spans) {
        if (span.start > tick) break;
        // Only a strictly later start replaces the choice, so among spans sharing a start the
        // first in list order wins. A tick before every span still yields the first span's entry.
        if (span.start > sounding->start) sounding = &span;
    }
    return sounding->entry;
}

SongTimeline fromEntry(SongTimeline timeline, int entry) {
    // Starting at the end entry leaves nothing to play. An entry with no span leaves the timeline
    // whole.
    if (timeline.endEntry == entry) {
        timeline.spans.clear();
        return timeline;
    }
    const auto chosen = std::find_if(timeline.spans.begin(), timeline.spans.end(), [entry](const EntrySpan& s) { return s.entry == entry; });
    if (chosen == timeline.spans.end()) return timeline;
    const std::int32_t start = chosen->start;
    timeline.begin = chosen->from;
    // Spans sharing the chosen start stay, so entries sounding together with it still play.
    std::erase_if(timeline.spans, [start](const EntrySpan& s) { return s.start < start; });
    return timeline;
}

SongTimeline between(SongTimeline timeline, std::int32_t from, std::int32_t to) {
    for (EntrySpan& span : timeline.spans) {
        // from must not exceed to, as std::clamp requires. Each span's from is kept inside the
        // window first, so that to can be clamped against it.
        span.from = std::clamp(span.from, from, to);
        span.to = std::clamp(span.to, span.from, to);
    }
    timeline.begin = from;
    timeline.end = to;
    return timeline;
}

TrackNotes notesInSpan(const TrackNotes& notes, const EntrySpan& span) {
    const auto within = [&span](std::int32_t patternTick) { return std::clamp(span.songTick(patternTick), span.from, span.to); };
    TrackNotes played{notes.track, {}, {}, notes.hasEvents, within(notes.firstTicks), within(notes.lastTicks)};
    for (Note n : notes.notes) {
        n.start = span.songTick(n.start);
        // A note is kept only if it starts within [from, to), and its end is cut at to. A stray
        // kept below may sit on to itself.
        if (n.start < span.from || n.start >= span.to) continue;
        n.end = std::min(span.songTick(n.end), span.to);
        played.notes.push_back(n);
    }
    for (StrayNoteOff s : notes.strays) {
        s.ticks = span.songTick(s.ticks);
        if (s.ticks >= span.from && s.ticks <= span.to) played.strays.push_back(s);
    }
    return played;
}

}  // namespace son
