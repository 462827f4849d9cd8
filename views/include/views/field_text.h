// The small text forms every line of the viewer is built from: numbers, digit fields, signed
// bytes, musical positions, and note names. All are pure functions except the note-name table,
// which is filled once at start-up and then only read.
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

// A byte as a signed number -127..128: 128 stays 128, 129 gives -127.
[[nodiscard]] constexpr int signedByte(std::uint8_t b) { return b > 128 ? b - 256 : b; }

[[nodiscard]] std::string barBeatText(const MusicalPos& p);    // 8 characters
[[nodiscard]] std::string eventPosText(const MusicalPos& p);   // 12 characters
[[nodiscard]] std::string upbeatPosText(const MusicalPos& p);  // 11 characters
// The append forms build a long row in one string: an event list writes 2,000 rows at a click.
void appendBarBeat(std::string& out, const MusicalPos& p);
void appendEventPos(std::string& out, const MusicalPos& p);

// Note names: " C", "C#", ... followed by the octave as character 48 + octave (octave -2 is ".",
// -1 is "/"). Notes 132..255 have no name.
struct NoteNames {
    std::array<std::string, 12> noteLetter;
    std::array<std::string, 256> noteName;
};

void buildNoteNames(NoteNames& names);

}  // namespace son
