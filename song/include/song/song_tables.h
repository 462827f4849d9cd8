// The fixed-size tables that a load fills and every view reads: what a song holds, nothing of
// what a viewer shows of it. They start zero-filled, and a load returns them to that state
// before it fills them, so that nothing of an earlier song can show beside the song just loaded.
// Cells are indexed in the order the tables are described (slot before pattern, field before
// entry, byte before track), but for the events: each track's events are the run of the
// loaded file's bytes where they lie, six bytes an event, shared and never copied.
// Texts are 8-bit: one char per byte of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "song/event_store.h"
#include "song/song_layout.h"

namespace son {

// Declared bounds of the tables (the last valid index of each dimension). Where a table holds
// a block of the file, its bound is the layout's limit; the others are wider than what a load
// writes, and the asserts below keep them so.
namespace bound {
inline constexpr int channel = layout::highestChannel;
inline constexpr int slot = layout::slotsPerPattern;
inline constexpr int pattern = layout::highestPattern;
inline constexpr int field = layout::arrangeEntrySize;
inline constexpr int entry = layout::maxArrangeEntries;
inline constexpr int textBlock = layout::textBlockCount;
inline constexpr int headerByte = 50;
inline constexpr int track = layout::maxTrackIndex;

static_assert(channel >= layout::channelCount - 1);
static_assert(pattern >= layout::patternCount - 1);
static_assert(headerByte >= layout::trackHeaderSize);
static_assert(track == layout::firstLoadedTrack + layout::maxLoadedTracks);
}  // namespace bound

struct SongTables {
    std::string songPath;
    std::string chanInstName[bound::channel + 1];
    std::uint8_t chanInstCode[bound::channel + 1] = {};
    std::int32_t slotPointer[bound::slot + 1][bound::pattern + 1] = {};
    std::int16_t slotTrack[bound::slot + 1][bound::pattern + 1] = {};
    std::uint8_t arrange[bound::field + 1][bound::entry + 1] = {};
    std::string patternName[bound::pattern + 1];
    std::string textBlock[bound::textBlock + 1];
    std::uint8_t trackHeader[bound::headerByte + 1][bound::track + 1] = {};
    EventStore trackEvent;  // event (track, event): its bytes 1..6 at [0..5]
    std::string trackName[bound::track + 1];
    std::int32_t trackOffset[bound::track + 1] = {};
    std::int16_t trackCount = 0;

    friend bool operator==(const SongTables&, const SongTables&) = default;
};

// The tables live on the heap: they are a few hundred kilobytes.
[[nodiscard]] inline std::unique_ptr<SongTables> makeSongTables() { return std::make_unique<SongTables>(); }

// Returns the tables to their start-up state in place, every number 0, every text empty and no
// events: they are small enough to build anew.
inline void resetSongTables(SongTables& tables) {
    std::destroy_at(&tables);
    std::construct_at(&tables);
}

}  // namespace son
