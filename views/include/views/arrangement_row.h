// One arrangement entry as a row of the arrangement list (and a line of the load report):
// position, upbeat sign, text or pattern name, indent by nesting level, pattern number.
#pragma once

#include <string>
#include <string_view>

#include "song/song_tables.h"

namespace son {

// The words over the rows' columns: the position (bar, beat, sixteenth), the text, the pattern
// number of an entry that is not nested.
inline constexpr std::string_view arrangeHeading = "Position Text      Pat";

// Row of entry n (0..99). Row 0 stands for entry 0, which no load fills.
[[nodiscard]] std::string arrangeRow(const SongTables& tables, int n);

}  // namespace son
