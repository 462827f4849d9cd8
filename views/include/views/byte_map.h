// The byte map: 1024 raw bytes of the song file, each as one coloured character, and the
// kilobyte paging. Every byte falls into one class, which gives its character and colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "views/colours.h"

namespace son {

enum class ByteClass { control, controlHi, text, upper, top };

// One class of byte, whole: the values it holds, the character each shows as, its colour, and
// the words that say so. Every reader of the classes takes them from this one table: the map,
// the terminal's colours, the readouts, the accessible description; the help page and the
// manual page are tested against it.
struct ByteClassInfo {
    ByteClass cls;
    int first;                 // the byte values first..last
    int last;
    int shift;                 // each byte shows as the character with the code of the byte less shift
    const char* shownAs;       // the characters, in words
    Rgb colour;                // on a light ground
    Rgb darkColour;            // on a dark ground
    Rgb terminalColour;        // on a terminal in true colour, whose ground may be black or white
    int terminalCode;          // the terminal's own colour of that name (its SGR code), 0 for its text colour
    const char* colourName;
    const char* words;         // the class for readers who do not see the colour
};

// Each colour reads on its ground (see views/colours.h): pure green (#00ff00) on white has a
// contrast of 1.4:1 and pure red 4:1, so the light ground's green and red are darker ones; a
// terminal's ground may be black or white, so its colours sit halfway, at 4.5:1 on both.
inline constexpr std::array<ByteClassInfo, 5> byteClasses = {{
    {ByteClass::control, 0, 9, -48, "0 to 9", {0, 128, 0}, {96, 220, 96}, {0, 137, 0}, 32, "green",
     "control code 0-9, a green digit"},
    {ByteClass::controlHi, 10, 31, -55, "A to V", {0, 128, 0}, {96, 220, 96}, {0, 137, 0}, 32, "green",
     "control code 10-31, a green letter"},
    {ByteClass::text, 32, 122, 0, "the character itself", {0, 0, 0}, {230, 230, 230}, {}, 0, "black", "text, black"},
    {ByteClass::upper, 123, 195, 72, "the byte less 72", {0, 0, 255}, {140, 170, 255}, {64, 102, 255}, 34, "blue",
     "byte 123-195, blue"},
    {ByteClass::top, 196, 255, 133, "the byte less 133", {208, 0, 0}, {255, 140, 140}, {237, 0, 0}, 31, "red",
     "byte 196-255, red"},
}};

[[nodiscard]] constexpr const ByteClassInfo& classInfo(ByteClass cls) { return byteClasses[static_cast<std::size_t>(cls)]; }
[[nodiscard]] constexpr Rgb classColour(ByteClass cls, Ground ground) {
    return ground == Ground::dark ? classInfo(cls).darkColour : classInfo(cls).colour;
}

struct ByteLook {
    ByteClass cls;
    char ch;
    Rgb colour;
};

// The class, character and colour of every byte value.
[[nodiscard]] const ByteLook& byteLook(std::uint8_t b);

// A class in words, its colour included, for readers who do not see the colour.
[[nodiscard]] constexpr const char* classWords(ByteClass cls) { return classInfo(cls).words; }

// The classes in a sentence, for the map's accessible description.
[[nodiscard]] std::string classesInWords();

namespace bytemap {
inline constexpr int steps = 1024;  // cells of one map, whether the file fills them or not
inline constexpr int rowStepPoints = 10;
inline constexpr int cellsPerRow = 64;
inline constexpr int pageSize = 1024;
}  // namespace bytemap

// Where a cell of the map stands.
struct CellPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// What one map shows: the bytes from a 1-based start position on (at most one kilobyte; fewer,
// or none, where the file ends), laid out rowWidth to a row. It answers both ways between a
// file position and a cell, for the drawing, the window's pointer and sondump alike.
class ByteMapModel {
public:
    ByteMapModel() = default;
    ByteMapModel(std::int64_t start, std::vector<std::uint8_t> bytes, int rowWidth = bytemap::cellsPerRow);
    // The map of the kilobyte at start of a whole file's bytes.
    [[nodiscard]] static ByteMapModel ofFile(std::span<const std::uint8_t> file, std::int64_t start);

    [[nodiscard]] std::int64_t start() const { return start_; }
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] int rowWidth() const { return rowWidth_; }
    [[nodiscard]] int rowCount() const { return (bytemap::steps + rowWidth_ - 1) / rowWidth_; }

    // The file position shown at a cell, if a byte is shown there.
    [[nodiscard]] std::optional<std::int64_t> positionAt(CellPlace cell) const;
    // The cell that shows a file position, if the map shows it.
    [[nodiscard]] std::optional<CellPlace> cellOf(std::int64_t position) const;

    friend bool operator==(const ByteMapModel&, const ByteMapModel&) = default;

private:
    std::int64_t start_ = 0;
    std::vector<std::uint8_t> bytes_;
    int rowWidth_ = bytemap::cellsPerRow;
};

// The characters of the map's text-range bytes (32 to 122) in file order: the text caption.
[[nodiscard]] std::string textRangeCaption(const ByteMapModel& map);

// The map as text: one line per row of the map, the characters of its bytes as the map shows
// them; and the same rows as hex, each led by the position of its first byte.
[[nodiscard]] std::vector<std::string> mapTextRows(const ByteMapModel& map);
[[nodiscard]] std::vector<std::string> mapHexRows(const ByteMapModel& map);

[[nodiscard]] std::string startCaption(std::int64_t start);

// Paging: a length that is a whole multiple of 1024 gets one page more than it fills.
[[nodiscard]] constexpr std::int64_t pageCount(std::int64_t length) { return length / bytemap::pageSize + 1; }
[[nodiscard]] constexpr std::int64_t pageStart(std::int64_t pageNo) { return (pageNo - 1) * bytemap::pageSize + 1; }
// The page that holds a position.
[[nodiscard]] constexpr std::int64_t pageOf(std::int64_t position) { return (position - 1) / bytemap::pageSize + 1; }
// The pages next to a map that starts at a position: the first page that starts after it, and
// the last that starts before it (for a start above 1). For a page, the pages after and before.
[[nodiscard]] constexpr std::int64_t pageAfter(std::int64_t start) { return pageOf(start) + 1; }
[[nodiscard]] constexpr std::int64_t pageBefore(std::int64_t start) { return pageOf(start - 1); }
[[nodiscard]] std::string pageCaption(std::int64_t length, std::int64_t pageNo);

// What the map's part of the window shows: the map, its captions, and whether the paging
// buttons lead anywhere.
struct MapView {
    ByteMapModel map;
    std::string startCaption;
    std::string pageCaption;
    std::string textCaption;
    bool nextPage = false;
    bool previousPage = false;
};

// The kilobyte at start of a file's bytes as page `page` (from 1) shows it; page 0 is a map that
// is no page (the load's first map, a position gone to), uncaptioned. "Next" leads to the page
// after its start where one follows, "Previous" to the one before where one precedes.
[[nodiscard]] MapView mapView(std::span<const std::uint8_t> file, std::int64_t start, std::int64_t page);

}  // namespace son
