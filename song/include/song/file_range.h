// A stretch of a song file, both ends included, in 1-based positions.
#pragma once

#include <cstdint>

namespace son {

struct FileRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    friend bool operator==(const FileRange&, const FileRange&) = default;
};

}  // namespace son
