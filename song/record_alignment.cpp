#include "song/record_alignment.h"

#include <algorithm>
#include <cstdint>

namespace son {
namespace {

// The records of a stretch where the two runs differ, paired: the longest common run of records
// by a table of lengths, and between its records the changed ones paired in order.
void alignMiddle(int a0, int aEnd, int b0, int bEnd, const RecordsEqual& equal, std::vector<AlignedPair>& out) {
    const int n = aEnd - a0;
    const int m = bEnd - b0;
    // lcs[i][j]: the longest common run of records a0+i.. and b0+j..
    std::vector<std::uint16_t> lcs(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(m + 1), 0);
    const auto at = [m](int i, int j) { return static_cast<std::size_t>(i) * static_cast<std::size_t>(m + 1) + static_cast<std::size_t>(j); };
    for (int i = n - 1; i >= 0; --i) {
        for (int j = m - 1; j >= 0; --j) {
            lcs[at(i, j)] = equal(a0 + i, b0 + j) ? static_cast<std::uint16_t>(lcs[at(i + 1, j + 1)] + 1)
                                                  : std::max(lcs[at(i + 1, j)], lcs[at(i, j + 1)]);
        }
    }
    std::vector<int> removed, added;
    const auto pairUp = [&] {
        const std::size_t paired = std::min(removed.size(), added.size());
        for (std::size_t k = 0; k < paired; ++k) out.push_back({removed[k], added[k], false});
        for (std::size_t k = paired; k < removed.size(); ++k) out.push_back({removed[k], std::nullopt, false});
        for (std::size_t k = paired; k < added.size(); ++k) out.push_back({std::nullopt, added[k], false});
        removed.clear();
        added.clear();
    };
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && equal(a0 + i, b0 + j) && lcs[at(i, j)] == lcs[at(i + 1, j + 1)] + 1) {
            pairUp();
            out.push_back({a0 + i++, b0 + j++, true});
        } else if (j == m || (i < n && lcs[at(i + 1, j)] >= lcs[at(i, j + 1)])) {
            removed.push_back(a0 + i++);
        } else {
            added.push_back(b0 + j++);
        }
    }
    pairUp();
}

}  // namespace

std::vector<AlignedPair> alignRecords(int firstCount, int secondCount, const RecordsEqual& equal) {
    std::vector<AlignedPair> out;
    // The same records at both ends need no table: after a small change that is nearly all.
    int head = 0;
    while (head < firstCount && head < secondCount && equal(head, head)) ++head;
    int tail = 0;
    while (tail < firstCount - head && tail < secondCount - head && equal(firstCount - 1 - tail, secondCount - 1 - tail)) ++tail;
    for (int k = 0; k < head; ++k) out.push_back({k, k, true});
    alignMiddle(head, firstCount - tail, head, secondCount - tail, equal, out);
    for (int k = tail; k > 0; --k) out.push_back({firstCount - k, secondCount - k, true});
    return out;
}

}  // namespace son
