// The differences of two files as a table: a row for each, its field, the value in each file
// ("none" where a file lacks the record) and where it lies, in the first file's order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "song/song_diff.h"

namespace son {

struct DifferenceRow {
    std::string field;     // with the second file's own name for it, where that differs
    std::string a;
    std::string b;
    std::string position;  // in A; in B too where it lies elsewhere there
    std::string whole;     // the difference in one line
};

inline constexpr std::array<const char*, 4> differenceColumns = {"Field", "A", "B", "Position"};

[[nodiscard]] DifferenceRow differenceRow(const Difference& difference);
[[nodiscard]] std::vector<DifferenceRow> differenceRows(const std::vector<Difference>& differences);

}  // namespace son
