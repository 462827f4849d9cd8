#include "views/hex_rows.h"

#include <algorithm>

#include "views/shown_text.h"

namespace son {
namespace {

constexpr const char* hexDigits = "0123456789ABCDEF";
constexpr int offsetDigits = 8;

void appendOffset(std::string& out, std::int64_t offset) {
    char digits[offsetDigits];
    auto rest = static_cast<std::uint64_t>(offset);
    for (int k = offsetDigits - 1; k >= 0; --k, rest /= 16) digits[k] = hexDigits[rest % 16];
    out.append(digits, offsetDigits);
}

}  // namespace

void appendHexRows(std::string& out, std::span<const std::uint8_t> bytes, std::int64_t firstPosition) {
    for (std::size_t row = 0; row < bytes.size(); row += hexRowBytes) {
        const std::size_t count = std::min<std::size_t>(hexRowBytes, bytes.size() - row);
        appendOffset(out, firstPosition - 1 + static_cast<std::int64_t>(row));
        out += ' ';
        for (std::size_t k = 0; k < hexRowBytes; ++k) {
            if (k == hexRowBytes / 2) out += ' ';
            if (k >= count) {
                out += "   ";
                continue;
            }
            const std::uint8_t b = bytes[row + k];
            out += ' ';
            out += hexDigits[b >> 4];
            out += hexDigits[b & 0x0F];
        }
        out += "  ";
        for (std::size_t k = 0; k < count; ++k) appendUtf8(out, shownChar(bytes[row + k]));
        out += '\n';
    }
}

}  // namespace son
