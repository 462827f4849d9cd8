// The one set of fixed-size tables that a load fills and every view reads. One instance lives for
// the whole run: it starts zero-filled and is never cleared, so a load overwrites only what it
// reads and everything else keeps what an earlier load (or the pattern view) left there.
// Cells are indexed in the order the tables are described: slot before pattern, field before
// entry, byte before event before track. Texts are 8-bit: one char per byte of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace son {

// Declared bounds of the tables (the last valid index of each dimension).
namespace bound {
inline constexpr int head1 = 50;
inline constexpr int head2 = 150;
inline constexpr int head3 = 100;
inline constexpr int channel = 80;
inline constexpr int slot = 16;
inline constexpr int pattern = 100;
inline constexpr int field = 24;
inline constexpr int entry = 99;
inline constexpr int textBlock = 16;
inline constexpr int headerByte = 50;
inline constexpr int eventByte = 6;
inline constexpr int event = 2000;
inline constexpr int track = 200;
}  // namespace bound

struct SongTables {
    std::int32_t pageNo = 0;
    std::string songPath;
    std::int16_t expectHead1[bound::head1 + 1] = {};
    std::string chanInstName[bound::channel + 1];
    std::uint8_t chanInstCode[bound::channel + 1] = {};
    std::uint8_t expectHead2[bound::head2 + 1] = {};
    std::int16_t expectHead3[bound::head3 + 1] = {};
    std::int32_t slotPointer[bound::slot + 1][bound::pattern + 1] = {};
    std::int16_t slotTrack[bound::slot + 1][bound::pattern + 1] = {};
    std::uint8_t arrange[bound::field + 1][bound::entry + 1] = {};
    std::uint8_t slotFlag[bound::slot + 1][bound::entry + 1] = {};
    std::string patternName[bound::pattern + 1];
    std::string textBlock[bound::textBlock + 1];
    std::int16_t curTrack = 0;
    std::uint8_t trackHeader[bound::headerByte + 1][bound::track + 1] = {};
    std::uint8_t trackEvent[bound::eventByte + 1][bound::event + 1][bound::track + 1] = {};
    std::string trackName[bound::track + 1];
    std::int32_t trackOffset[bound::track + 1] = {};
    std::int16_t trackCount = 0;

    friend bool operator==(const SongTables&, const SongTables&) = default;
};

// The tables are about 3 MB: they live on the heap, made once at start-up.
[[nodiscard]] inline std::unique_ptr<SongTables> makeSongTables() { return std::make_unique<SongTables>(); }

}  // namespace son
