// The data inspector beside the hex view: what the bytes at a place of the file read as, the way
// a hex tool's inspector shows them, and in the song's own terms: as numbers of 8, 16 and 32 bits
// (unsigned and signed, in both byte orders), as a record's tick position (the 20 bits of three
// bytes, as events and arrangement entries store it) in bar, beat, sixteenth and tick, and as a
// note name. A reading the file is too short for is left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace son {

struct InspectorRow {
    std::string name;
    std::string value;
    friend bool operator==(const InspectorRow&, const InspectorRow&) = default;
};

// The readings of the bytes from a 1-based position on; none outside the file.
[[nodiscard]] std::vector<InspectorRow> inspectBytes(std::span<const std::uint8_t> file, std::int64_t position);

}  // namespace son
