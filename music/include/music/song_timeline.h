// The song laid out in time by its arrangement, from what the entries state and nothing more:
//   - Entry k (1..the arrangement's count) places its pattern so that the pattern's bar 1 (tick
//     7680) falls on the entry's start position: a pattern tick t sounds at start + t - 7680.
//   - It sounds from its upbeat position, placed the same way: an upbeat before bar 1 is a pickup
//     that plays before the entry's start, one after bar 1 skips the pattern's beginning. Nothing
//     sounds before the song's tick 0 (bar -9).
//   - It sounds until the next entry with a later start begins, where its sounding notes end;
//     entries at one start sound together. The last entry sounds to its pattern's last event.
//   - An entry of pattern 100, which has no slots, plays nothing and ends the song at its start:
//     entries that start there or later play nothing, and those sounding then end there.
//   - Entries play in the order of their start positions; entries out of list order play in time
//     order all the same.
//   - The nesting level is shown, not applied: its meaning for playback is not known.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "music/track_notes.h"
#include "song/musical_time.h"
#include "song/song_tables.h"

namespace son {

struct EntrySpan {
    int entry = 0;  // 1..the arrangement's count
    int pattern = 0;
    int nesting = 0;
    std::int32_t start = 0;  // the song tick where the pattern's bar 1 falls
    std::int32_t from = 0;   // where it starts sounding
    std::int32_t to = 0;     // where it stops: the first tick it does not sound
    // The song tick where a tick of the pattern sounds.
    [[nodiscard]] std::int32_t songTick(std::int32_t patternTick) const { return patternTick + start - grid::barOneTick; }
    friend bool operator==(const EntrySpan&, const EntrySpan&) = default;
};

struct SongTimeline {
    std::vector<EntrySpan> spans;  // every entry but pattern 100's, by start, then by list order
    std::optional<int> endEntry;   // the entry of pattern 100 that ends the song, if one does
    std::int32_t end = 0;          // the first tick after the song
    // The latest tick that time 0 of the song's music may stand for: bar 1, or from an entry on,
    // where that entry starts sounding.
    std::int32_t begin = grid::barOneTick;
};

// The time line of arrangement entries 1..count.
[[nodiscard]] SongTimeline songTimeline(const SongTables& tables, int count);

// The entry that sounds at a song tick: of those started by then, the latest to start; before the
// first start, the first entry. None for a song without spans.
[[nodiscard]] std::optional<int> entryAt(const SongTimeline& timeline, std::int32_t tick);

// The time line from an entry on: the spans that start where it starts or later, as they sound
// in the whole song.
[[nodiscard]] SongTimeline fromEntry(SongTimeline timeline, int entry);

// The time line between two ticks of the song: each span held within them, the song beginning at
// `from` and ending at `to`.
[[nodiscard]] SongTimeline between(SongTimeline timeline, std::int32_t from, std::int32_t to);

// A track's notes as an entry's span plays them, in song ticks: those that start within it, each
// ending where the span ends at the latest, and the NoteOffs that end no note that lie within it;
// its first and last events' times held within the span.
[[nodiscard]] TrackNotes notesInSpan(const TrackNotes& notes, const EntrySpan& span);

}  // namespace son
