// The whole song in the piano roll: every entry's slots placed along the song's time line
// (music/song_timeline.h), and above the notes a block for each entry that sounds, from its start
// to where it stops, in a lane for its nesting level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/song_timeline.h"
#include "views/piano_roll.h"

namespace son::roll {

// Each entry's slots whose tracks hold notes within its span, as the entry plays them.
[[nodiscard]] Content songContent(const SongTables& tables, const SongTimeline& timeline, Playing playing);

struct EntryBlock {
    Box box;  // y from the top of the blocks' strip
    int entry = 0;
    int pattern = 0;
    int nesting = 0;
    std::string text;  // the entry's title, the song's own bytes
    std::int32_t length = 0;  // ticks from its start to where it stops
};

// What a block says: its title, its pattern's number and its length in whole beats, a beat begun
// counting as one ("Chorus A  3  4 bars", "Break  4  1 bar 2 beats").
[[nodiscard]] std::string blockCaption(const EntryBlock& block);

inline constexpr double blockLaneHeight = 18;

// The blocks over a scene's time axis; the nesting levels in use each have a lane, the lowest on
// top.
[[nodiscard]] std::vector<EntryBlock> entryBlocks(const SongTables& tables, const SongTimeline& timeline, const Scene& scene);
// The height of the strip the blocks take.
[[nodiscard]] double blocksHeight(const std::vector<EntryBlock>& blocks);

}  // namespace son::roll
