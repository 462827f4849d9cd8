// Finding bytes in a file: a text in the song's 8-bit characters, letters in either case (Latin-1
// letters too), found also where only the low seven bits match (as the arrangement's texts are
// read); or a byte string as it is.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace son {

struct ByteHit {
    std::int64_t position = 0;  // 1-based, of the first byte
    std::int64_t length = 0;
    bool sevenBitOnly = false;  // matched only by the low seven bits of its bytes
    friend bool operator==(const ByteHit&, const ByteHit&) = default;
};

// Every place a text matches, in file order (overlapping places too).
[[nodiscard]] std::vector<ByteHit> findText(std::span<const std::uint8_t> file, std::span<const std::uint8_t> text);
// Every place a byte string stands as it is.
[[nodiscard]] std::vector<ByteHit> findBytes(std::span<const std::uint8_t> file, std::span<const std::uint8_t> bytes);

}  // namespace son
