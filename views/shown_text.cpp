/*
 * Turns raw bytes into printable UTF-8 text for display. shownUtf8 walks the bytes and sends each
 * through shownChar, which uses placeholderGlyph to swap control and C1 bytes for visible symbols,
 * then appendUtf8 encodes the code point. The line-end mode decides whether CR bytes survive as
 * real line breaks.
 */
#include "views/shown_text.h"

namespace son {

char32_t placeholderGlyph(std::uint8_t b) {
    if (b == 0) return U'\u25E6';
    if (b < 32) return U'\u25AB';
    if (b == 127) return U'\u2302';
    if (b >= 128 && b < 160) return U'\u25AF';
    // Zero means "no placeholder", so bytes 32-126 and 160-255 fall through.
    return 0;
}

char32_t shownChar(std::uint8_t b) {
    const char32_t glyph = placeholderGlyph(b);
    // Other bytes are used as code points directly, so byte 0xE9 becomes U+00E9.
    return glyph != 0 ? glyph : char32_t{b};
}

void appendUtf8(std::string& out, char32_t c) {
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        out += unit(c);
    } else if (c < 0x800) {
        out += unit(0xC0 | (c >> 6));
        out += unit(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += unit(0xE0 | (c >> 12));
        out += unit(0x80 | ((c >> 6) & 0x3F));
        out += unit(0x80 | (c & 0x3F));
    } else {
        out += unit(0xF0 | (c >> 18));
        out += unit(0x80 | ((c >> 12) & 0x3F));
        out += unit(0x80 | ((c >> 6) & 0x3F));
        out += unit(0x80 | (c & 0x3F));
    }
}

std::string shownUtf8(std::string_view bytes, LineEnds lineEnds) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        // A CR without a following LF is not kept as a break and gets a placeholder. A lone LF is
        // below 32, so it also becomes a placeholder.
        if (lineEnds == LineEnds::crlf && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (lineEnds == LineEnds::cr && b == '\r') {
            out += '\n';
        } else {
            appendUtf8(out, shownChar(b));
        }
    }
    return out;
}

}  // namespace son
