// One arrangement entry as a row of the arrangement list (and a line of the load report):
// position, upbeat sign, text or pattern name, indent by nesting level, pattern number.
#pragma once

#include <string>

#include "song/song_tables.h"

namespace son {

// Row of entry n (0..99). Row 0 stands for entry 0, which no load fills.
[[nodiscard]] std::string arrangeRow(const SongTables& tables, int n);

}  // namespace son
