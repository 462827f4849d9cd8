// The pattern behind an arrangement entry: its number and name, the entry's upbeat and
// pattern transpose, and one row per track slot.
#pragma once

#include <string>
#include <vector>

#include "song/song_tables.h"

namespace son {

struct PatternView {
    std::string number;                 // the pattern number box
    std::string name;                   // the pattern name box
    std::vector<std::string> infoRows;  // upbeat and pattern transpose
    std::vector<std::string> slotRows;  // slots 1..16
};

// The view of pattern (0..100) for the arrangement entry (0..99), whose flags mark its slots.
[[nodiscard]] PatternView patternView(const SongTables& tables, int pattern, int entry);

// The mark that flags a slot, and the mark of a loaded track.
inline constexpr char slotMark = 127;

}  // namespace son
