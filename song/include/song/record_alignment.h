// Two runs of records lined up, as a diff lines up lines: records that are the same pair up, and
// between them a record that was changed pairs with its counterpart while one that was added or
// taken out stands alone. So one entry put into an arrangement is one difference, not every
// entry after it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace son {

// A record of the first run, of the second, or of both; records count from 0.
struct AlignedPair {
    std::optional<int> first;
    std::optional<int> second;
    bool same = false;
    friend bool operator==(const AlignedPair&, const AlignedPair&) = default;
};

using RecordsEqual = std::function<bool(int first, int second)>;

// The runs of firstCount and secondCount records lined up in order, the most records kept
// the same. Each run is at most a few thousand records, as a track's events are.
[[nodiscard]] std::vector<AlignedPair> alignRecords(int firstCount, int secondCount, const RecordsEqual& equal);

}  // namespace son
