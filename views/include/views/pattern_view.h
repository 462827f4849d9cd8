// The pattern behind an arrangement entry: its number and name, the entry's upbeat and
// pattern transpose, and one row per track slot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "song/song_tables.h"

namespace son {

struct PatternView {
    std::string number;                 // the pattern number box
    std::string name;                   // the pattern name box
    std::vector<std::string> infoRows;  // upbeat and pattern transpose
    std::vector<std::string> slotRows;  // slots 1..16
    std::array<bool, 17> slotFlags{};   // slots 1..16: flagged by the entry
};

// The view of pattern (0..100) for the arrangement entry (0..99), with the entry's slot flags.
[[nodiscard]] PatternView patternView(const SongTables& tables, int pattern, int entry);

// The mark that flags a slot, and the mark of a loaded track.
inline constexpr char slotMark = 127;

}  // namespace son
