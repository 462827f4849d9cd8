// The byte map: 1024 raw bytes of the song file, each as one coloured character, and the
// kilobyte paging. Every byte falls into one class, which gives its character and colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "song/refusal.h"
#include "toolkit/drawing_surface.h"

namespace son {

enum class ByteClass {
    control,    // 0..9 as "0".."9", green
    controlHi,  // 10..31 as "A".."V", green
    text,       // 32..122 as themselves, black; gathered into the text caption
    upper,      // 123..195 shifted down by 72, blue
    top,        // 196..255 shifted down by 133, red
};

struct ByteLook {
    ByteClass cls;
    char ch;
    tk::Rgb colour;
};

// The class, character and colour of every byte value.
[[nodiscard]] const ByteLook& byteLook(std::uint8_t b);

namespace bytemap {
inline constexpr int steps = 1024;
inline constexpr int rowStepPoints = 10;
inline constexpr int cellsPerRow = 64;
inline constexpr int pageSize = 1024;
}  // namespace bytemap

// What a map shows of a file: its length now, and its bytes from the start position on
// (at most one kilobyte; none when the start lies beyond the end).
struct FileKilobyte {
    std::int64_t length = 0;
    std::vector<std::uint8_t> bytes;
};

// Reads the kilobyte at the 1-based position kstart of the file at path, as it is now.
[[nodiscard]] OrRefusal<FileKilobyte> readKilobyte(const std::string& path, std::int64_t kstart);

// Draws the bytes as cells, kwrap to a row, each row 10 points below the one before; returns
// the text-range characters in file order.
[[nodiscard]] std::string drawByteMap(tk::DrawingSurface& surface, const std::vector<std::uint8_t>& bytes, int kwrap);

// Where a cell of the map stands: its row and column for step i (1-based).
struct CellPlace {
    int row;
    int column;
};
[[nodiscard]] constexpr CellPlace cellPlace(int i, int kwrap) { return {(i - 1) / kwrap, (i - 1) % kwrap}; }

[[nodiscard]] std::string startCaption(std::int64_t kstart);

// Paging: a length that is a whole multiple of 1024 gets one page more than it fills.
[[nodiscard]] constexpr std::int64_t pageCount(std::int64_t length) { return length / bytemap::pageSize + 1; }
[[nodiscard]] constexpr std::int64_t pageStart(std::int64_t pageNo) { return (pageNo - 1) * bytemap::pageSize + 1; }
[[nodiscard]] std::string pageCaption(std::int64_t length, std::int64_t pageNo);

}  // namespace son
