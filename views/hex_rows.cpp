/*
 * Renders bytes as hex-dump rows of hexRowBytes bytes, each row an 8-digit hex offset, the hex
 * cells with an extra gap at mid-row, and the bytes' shown characters in UTF-8. It also maps a
 * column of such a row back to a byte, and formats bytes for copying as hex, as text or as a C
 * array. Rows stand on offsets that are whole multiples of the row width. Glyph encodings are made
 * once into a static table that every rendering call reads.
 */
#include "views/hex_rows.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "views/shown_text.h"

namespace son {
namespace {

constexpr const char* hexDigits = "0123456789ABCDEF";
constexpr int offsetDigits = 8;

char* putOffset(char* at, std::int64_t offset) {
    auto rest = static_cast<std::uint64_t>(offset);
    // Digits are written from the last one back, so the offset is zero-padded to 8 hex digits and
    // any higher digits are dropped.
    for (int k = offsetDigits - 1; k >= 0; --k, rest /= 16) at[k] = hexDigits[rest % 16];
    return at + offsetDigits;
}

// Each byte's glyph as UTF-8, made once: a file's rows show millions.
struct Glyph {
    std::array<char, 4> bytes{};
    std::size_t size = 0;
};

const std::array<Glyph, 256>& glyphs() {
    // A function-local static builds the table on the first call, and later calls only read it.
    static const std::array<Glyph, 256> table = [] {
        std::array<Glyph, 256> made;
        for (std::size_t b = 0; b < made.size(); ++b) {
            std::string text;
            appendUtf8(text, shownChar(static_cast<std::uint8_t>(b)));
            // A glyph longer than the four slots would be cut, so copy_n never writes past the
            // array.
            made[b].size = std::min(text.size(), made[b].bytes.size());
            std::copy_n(text.begin(), made[b].size, made[b].bytes.begin());
        }
        return made;
    }();
    return table;
}

char* put(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

}  // namespace

void appendHexRows(std::string& out, std::span<const std::uint8_t> bytes, std::int64_t firstPosition) {
    if (bytes.empty()) return;
    const std::array<Glyph, 256>& glyph = glyphs();
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Rows stand on offsets that are multiples of sixteen: a range that starts inside a row leaves
    // the row's earlier cells blank.
    const std::int64_t lead = (firstPosition - 1) % hexRowBytes;
    // A row is made in place and added whole: the offset, the cells and the glyphs, four bytes
    // of UTF-8 at most each.
    std::array<char, offsetDigits + 1 + 3 * hexRowBytes + 1 + 2 + 4 * hexRowBytes + 1> row{};
    // firstPosition 20 gives lead (20 - 1) % 16 = 3, so with sixteen to a row the first row starts
    // at first = -3, at offset 16, with three blank cells.
    for (std::int64_t first = -lead; first < size; first += hexRowBytes) {
        const auto holds = [&](std::int64_t k) { return first + k >= 0 && first + k < size; };
        const auto byteAt = [&](std::int64_t k) { return bytes[static_cast<std::size_t>(first + k)]; };
        // firstPosition - 1 + first is the 0-based file offset of the row's first cell.
        char* at = putOffset(row.data(), firstPosition - 1 + first);
        *at++ = ' ';
        for (std::int64_t k = 0; k < hexRowBytes; ++k) {
            if (k == hexRowBytes / 2) *at++ = ' ';
            // A cell outside the range keeps its three-character width so later columns line up.
            if (!holds(k)) {
                at = put(at, "   ");
                continue;
            }
            *at++ = ' ';
            *at++ = hexDigits[byteAt(k) >> 4];
            *at++ = hexDigits[byteAt(k) & 0x0F];
        }
        at = put(at, "  ");
        // The glyph loop stops at the range's end, so the last row has no trailing blanks. Leading
        // missing bytes each become one blank to keep the glyphs under their columns.
        for (std::int64_t k = 0; k < hexRowBytes && first + k < size; ++k) {
            if (holds(k)) {
                const Glyph& shown = glyph[byteAt(k)];
                at = std::copy_n(shown.bytes.begin(), shown.size, at);
            } else {
                *at++ = ' ';
            }
        }
        *at++ = '\n';
        // Only the filled part of the buffer is appended.
        out.append(row.data(), static_cast<std::size_t>(at - row.data()));
    }
}

std::optional<int> hexrow::byteAtColumn(int column) {
    for (int k = 0; k < hexRowBytes; ++k) {
        // Either hex digit of byte k and its glyph map to k; any other column gives none.
        if (column == hexColumn(k) || column == hexColumn(k) + 1 || column == glyphColumn(k)) return k;
    }
    return std::nullopt;
}

std::optional<int> hexrow::nearestByte(int column) {
    if (column < hexColumn(0) || column > glyphColumn(hexRowBytes - 1)) return std::nullopt;
    // From one column before the first glyph onward, the column counts as a glyph index, and that
    // gap column is clamped to byte 0.
    if (column >= glyphColumn(0) - 1) return std::max(0, column - glyphColumn(0));
    int k = hexRowBytes - 1;
    while (column < hexColumn(k)) --k;
    return k;
}

std::string hexCopy(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
        // A blank goes between bytes only, so there is none at either end.
        if (!out.empty()) out += ' ';
        out += hexDigits[b >> 4];
        out += hexDigits[b & 0x0F];
    }
    return out;
}

std::string textCopy(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const std::uint8_t b : bytes) appendUtf8(out, shownChar(b));
    return out;
}

std::string cArrayCopy(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t perLine = 12;
    std::string out = "const unsigned char bytes[" + std::to_string(bytes.size()) + "] = {";
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // Twelve bytes go to an indented line, and each byte, the last one included, is followed
        // by a comma.
        out += k % perLine == 0 ? "\n    " : " ";
        out += "0x";
        out += hexDigits[bytes[k] >> 4];
        out += hexDigits[bytes[k] & 0x0F];
        out += ',';
    }
    out += "\n};\n";
    return out;
}

}  // namespace son
