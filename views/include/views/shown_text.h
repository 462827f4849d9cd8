// How the song's 8-bit text shows to a reader, in the window and on a terminal alike: each byte
// is the character with that code (Latin-1), and a byte without a visible character shows as a
// one-cell glyph, so columns stay aligned, nothing is lost and no byte can act on a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace son {

enum class LineEnds {
    none,  // a list row: every code shows as a glyph
    crlf,  // the report: CR LF ends a line
    cr,    // a caption: CR ends a line
};

// The glyph that stands for a byte without a visible character of its own, or 0 where the byte
// shows as itself. The glyphs lie outside Latin-1, so none can be taken for a byte that shows as
// itself: 0 a small white bullet, 1..31 a small white square, 127 a house (also the pattern
// view's mark), 128..159 (the C1 controls) a white rectangle.
[[nodiscard]] char32_t placeholderGlyph(std::uint8_t b);

// The character a byte shows as: its glyph, or the code point of the byte's own number.
[[nodiscard]] char32_t shownChar(std::uint8_t b);

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Text as the window shows it, in UTF-8. Line ends stay line ends: CR LF as CR LF, a caption's
// CR as LF (a lone CR would make a terminal write the next line over it).
[[nodiscard]] std::string shownUtf8(std::string_view bytes, LineEnds lineEnds);

}  // namespace son
