// Bytes as a hex tool shows them: rows of sixteen, each with the offset of its first byte (0-based,
// in hex), the bytes in hex (a wider gap after the eighth) and each byte as the window shows it
// (the character with its code, or its glyph), so that song text reads in the right-hand column.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace son {

inline constexpr int hexRowBytes = 16;

// Appends the rows of bytes that start at a 1-based position, each ended by a line end.
void appendHexRows(std::string& out, std::span<const std::uint8_t> bytes, std::int64_t firstPosition);

}  // namespace son
