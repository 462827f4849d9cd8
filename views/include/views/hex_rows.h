// Bytes as a hex tool shows them: rows of sixteen, each with the offset of its first byte (0-based,
// in hex), the bytes in hex (a wider gap after the eighth) and each byte as the window shows it
// (the character with its code, or its glyph), so that song text reads in the right-hand column.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace son {

inline constexpr int hexRowBytes = 16;

// Appends the rows of bytes that start at a 1-based position, each ended by a line end. Rows
// start at offsets that are multiples of sixteen, as in every hex tool: the cells of the first row
// before the bytes, and of the last after them, stay blank.
void appendHexRows(std::string& out, std::span<const std::uint8_t> bytes, std::int64_t firstPosition);

// Where the parts of a row stand, in characters from its left, as appendHexRows lays them out:
// the offset, then each byte's two hex digits, then each byte's character.
namespace hexrow {
inline constexpr int offsetChars = 8;
constexpr int hexColumn(int k) { return offsetChars + 2 + 3 * k + (k >= hexRowBytes / 2 ? 1 : 0); }
constexpr int glyphColumn(int k) { return hexColumn(hexRowBytes - 1) + 4 + k; }
inline constexpr int rowChars = glyphColumn(hexRowBytes - 1) + 1;
// The byte of the row (0..15) whose hex digits or character stand at a column; none between.
[[nodiscard]] std::optional<int> byteAtColumn(int column);
// The byte nearest a column of the hex or the text columns, gaps included (a gap goes to the byte
// before it); none over the offset or past the row.
[[nodiscard]] std::optional<int> nearestByte(int column);
}  // namespace hexrow

// A selection of bytes copied for another program: as hex ("3E 90 41"), as the characters the
// window shows, or as a C array to paste into source.
[[nodiscard]] std::string hexCopy(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string textCopy(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string cArrayCopy(std::span<const std::uint8_t> bytes);

}  // namespace son
