// The small text forms every line of the viewer is built from: numbers, digit fields, signed
// bytes, musical positions, and note names. All are pure functions, and the note names a table
// made as the program compiles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "song/musical_time.h"

namespace son {

// Decimal text with one leading blank when v is 0 or more, "-" when negative.
[[nodiscard]] std::string numText(std::int64_t v);
void appendNum(std::string& out, std::int64_t v);

enum class Blanking { blankNone, blankTens, blankZero };

// Exactly two characters: tens and units as character codes 48 + digit. The tens character runs
// on past "9" (":" for 100..109) because it is a code, not a digit.
[[nodiscard]] std::string digitPair(int v, Blanking blanking);
void appendDigitPair(std::string& out, int v, Blanking blanking);

// s in a field of width w: padded with blanks on the left, or cut from the left.
[[nodiscard]] std::string rightField(const std::string& s, int w);
void appendRightField(std::string& out, std::string_view s, int w);

// v as w upper-case hex digits, with leading zeros.
[[nodiscard]] std::string hexText(std::int64_t v, int w);

// A name or text as stored, without the blanks and zero bytes that pad it at the end.
[[nodiscard]] std::string unpadded(const std::string& s);

[[nodiscard]] std::string barBeatText(const MusicalPos& p);    // 8 characters
[[nodiscard]] std::string eventPosText(const MusicalPos& p);   // 12 characters
[[nodiscard]] std::string upbeatPosText(const MusicalPos& p);  // 11 characters
// The append forms build a long row in one string: an event list writes 2,000 rows at a click.
void appendBarBeat(std::string& out, const MusicalPos& p);
void appendEventPos(std::string& out, const MusicalPos& p);

// Note names: " C", "C#", ... followed by the octave as character 48 + octave (octave -2 is ".",
// -1 is "/"), three characters each. Notes 132..255 have no name: empty.
inline constexpr std::array<std::string_view, 12> noteLetters = {" C", "C#", " D", "D#", " E", " F",
                                                                 "F#", " G", "G#", " A", "A#", " B"};
inline constexpr int namedNotes = 132;

namespace detail {
inline constexpr auto noteNameTable = [] {
    std::array<std::array<char, 3>, namedNotes> table{};
    for (int n = 0; n < namedNotes; ++n) {
        const std::string_view letter = noteLetters[static_cast<std::size_t>(n % 12)];
        table[static_cast<std::size_t>(n)] = {letter[0], letter[1], static_cast<char>(48 + n / 12 - 2)};
    }
    return table;
}();
}  // namespace detail

[[nodiscard]] constexpr std::string_view noteName(int number) {
    if (number < 0 || number >= namedNotes) return {};
    return {detail::noteNameTable[static_cast<std::size_t>(number)].data(), 3};
}

// The name without its leading blank ("C3", "C#3"), as a user types and reads it alone.
[[nodiscard]] constexpr std::string_view shortNoteName(int number) {
    const std::string_view name = noteName(number);
    return name.starts_with(' ') ? name.substr(1) : name;
}

}  // namespace son
