// The small text forms every line of the viewer is built from: numbers, digit fields, signed
// bytes, tick counts and musical positions, and note names. All are pure functions except the
// note-name table, which is filled once at start-up and then only read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace son {

// Every quotient is floored toward minus infinity; a remainder is 0 or more for a positive d.
[[nodiscard]] constexpr std::int64_t floorDiv(std::int64_t v, std::int64_t d) {
    const std::int64_t q = v / d;
    return (v % d != 0 && ((v < 0) != (d < 0))) ? q - 1 : q;
}
[[nodiscard]] constexpr std::int64_t floorMod(std::int64_t v, std::int64_t d) { return v - d * floorDiv(v, d); }

// Decimal text with one leading blank when v is 0 or more, "-" when negative.
[[nodiscard]] std::string numText(std::int64_t v);

enum class Blanking { blankNone, blankTens, blankZero };

// Exactly two characters: tens and units as character codes 48 + digit. The tens character runs
// on past "9" (":" for 100..109) because it is a code, not a digit.
[[nodiscard]] std::string digitPair(int v, Blanking blanking);

// s in a field of width w: padded with blanks on the left, or cut from the left.
[[nodiscard]] std::string rightField(const std::string& s, int w);

// A byte as a signed number -127..128: 128 stays 128, 129 gives -127.
[[nodiscard]] constexpr int signedByte(std::uint8_t b) { return b > 128 ? b - 256 : b; }

// Tick counts from a record's bytes; only the low nibble of hi counts in a 20-bit count.
[[nodiscard]] constexpr std::int32_t ticks20(std::uint8_t hi, std::uint8_t mid, std::uint8_t lo) {
    return 65536 * (hi % 16) + 256 * mid + lo;
}
[[nodiscard]] constexpr std::int32_t ticks16(std::uint8_t hi, std::uint8_t lo) { return 256 * hi + lo; }

// The time grid: 768 ticks to a bar, 192 to a beat, 48 to a sixteenth; tick 7680 starts bar 1.
namespace grid {
inline constexpr int ticksPerBar = 768;
inline constexpr int ticksPerBeat = 192;
inline constexpr int ticksPerSixteenth = 48;
inline constexpr int barOffset = 9;
inline constexpr int barOneTick = (barOffset + 1) * ticksPerBar;
}  // namespace grid

struct MusicalPos {
    int bar = 0;
    int beat = 0;
    int sixteenth = 0;
    int tick = 0;
    friend bool operator==(const MusicalPos&, const MusicalPos&) = default;
};

// Position of a tick count, 0 or more.
[[nodiscard]] MusicalPos musicalPos(std::int32_t t);

[[nodiscard]] std::string barBeatText(const MusicalPos& p);    // 8 characters
[[nodiscard]] std::string eventPosText(const MusicalPos& p);   // 12 characters
[[nodiscard]] std::string upbeatPosText(const MusicalPos& p);  // 11 characters

// Note names: " C", "C#", ... followed by the octave as character 48 + octave (octave -2 is ".",
// -1 is "/"). Notes 132..255 have no name.
struct NoteNames {
    std::array<std::string, 12> noteLetter;
    std::array<std::string, 256> noteName;
};

void buildNoteNames(NoteNames& names);

}  // namespace son
