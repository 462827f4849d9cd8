/*
 * Pairs a track's Note events with their NoteOffs. The stored events are numbered from 1 and put
 * in time order, and each NoteOff then closes the earliest still-sounding Note of its pitch and
 * channel byte. A NoteOff that closes nothing becomes a stray, and Notes left sounding at the end
 * are given an end time. patternNotes builds these for the slots of a pattern, sharing one result
 * between slots that play the same track, and timeOrigin finds the bar line that time 0 stands
 * for.
 */
#include "music/track_notes.h"

#include <algorithm>
#include <numeric>

#include "song/musical_time.h"
#include "song/song_layout.h"
#include "song/song_records.h"

namespace son {
namespace {

struct TimedEvent {
    int number;  // from 1
    DecodedEvent event;
};

// The stored events in time order.
std::vector<TimedEvent> eventsInTime(const std::vector<DecodedEvent>& stored) {
    std::vector<TimedEvent> events;
    events.reserve(stored.size());
    // Events are numbered before sorting, so noteEvent and offEvent name each event's stored
    // place, not its place in time.
    for (std::size_t k = 0; k < stored.size(); ++k) events.push_back({static_cast<int>(k) + 1, stored[k]});
    const auto earlier = [](const TimedEvent& a, const TimedEvent& b) { return a.event.ticks < b.event.ticks; };
    // Most tracks are stored in time order already; the sort would only copy them.
    if (!std::is_sorted(events.begin(), events.end(), earlier)) std::stable_sort(events.begin(), events.end(), earlier);
    return events;
}

}  // namespace

TrackNotes trackNotes(const SongTables& tables, int track) { return notesOf(track, storedEvents(tables, track)); }

TrackNotes notesOf(int track, const std::vector<DecodedEvent>& stored) {
    TrackNotes result;
    result.track = track;
    const std::vector<TimedEvent> events = eventsInTime(stored);
    // No events means hasEvents stays false, and timeOrigin ignores the track.
    if (events.empty()) return result;
    result.hasEvents = true;
    result.firstTicks = events.front().event.ticks;
    result.lastTicks = events.back().event.ticks;
    // The notes still waiting for their NoteOff, the earliest first.
    std::vector<std::size_t> sounding;
    for (const TimedEvent& timed : events) {
        const DecodedEvent& e = timed.event;
        if (e.type == eventType::note) {
            // sounding holds indices into notes in the order the Notes came, so the search below
            // finds the oldest match first.
            sounding.push_back(result.notes.size());
            // The end is set to the start for now, and 0 marks the note open. A stored velocity of
            // 100 shows as 50.
            result.notes.push_back({e.ticks, e.ticks, e.data, e.value / 2, e.number, timed.number, 0});
            continue;
        }
        if (e.type != eventType::noteOff) continue;
        // Both pitch and channel byte must match. Two Notes of pitch 60 at ticks 0 and 10, then
        // NoteOffs at 20 and 30, end the first at 20 and the second at 30.
        const auto ended = std::find_if(sounding.begin(), sounding.end(), [&](std::size_t n) {
            return result.notes[n].pitch == e.data && result.notes[n].channel == e.number;
        });
        if (ended == sounding.end()) {
            result.strays.push_back({e.ticks, e.data, e.value / 2, e.number, timed.number});
            continue;
        }
        result.notes[*ended].end = e.ticks;
        result.notes[*ended].offEvent = timed.number;
        sounding.erase(ended);
    }
    // An open note ends at the last event, or one tick after its start where it starts at that
    // last event: a note at 480 that is the last event ends at 481.
    for (const std::size_t n : sounding) result.notes[n].end = std::max(result.lastTicks, result.notes[n].start + 1);
    return result;
}

std::vector<SlotNotes> patternNotes(const SongTables& tables, int entry) {
    std::vector<SlotNotes> slots;
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        const int track = trackOfSlot(tables, entry, s);
        // A track that an earlier slot plays too is paired once.
        const auto same = std::find_if(slots.begin(), slots.end(), [track](const SlotNotes& n) { return n.notes->track == track; });
        // Only slots already listed are searched for sharing, so a track with no events is built
        // again each time a slot plays it, and is dropped again.
        std::shared_ptr<const TrackNotes> notes = same != slots.end() ? same->notes : std::make_shared<const TrackNotes>(trackNotes(tables, track));
        if (notes->hasEvents) slots.push_back({s, std::move(notes)});
    }
    return slots;
}

std::int32_t timeOrigin(const std::vector<const TrackNotes*>& tracks) {
    std::int32_t earliest = grid::barOneTick;
    for (const TrackNotes* track : tracks) {
        if (track->hasEvents) earliest = std::min(earliest, track->firstTicks);
    }
    // floorDiv rounds down, so an earliest event before tick 0 goes to the bar line before it
    // rather than towards zero.
    return static_cast<std::int32_t>(floorDiv(earliest, grid::ticksPerBar) * grid::ticksPerBar);
}

}  // namespace son
