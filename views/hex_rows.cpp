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
    if (bytes.empty()) return;
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Rows stand on offsets that are multiples of sixteen: a range that starts inside a row leaves
    // the row's earlier cells blank.
    const std::int64_t lead = (firstPosition - 1) % hexRowBytes;
    for (std::int64_t row = -lead; row < size; row += hexRowBytes) {
        const auto holds = [&](std::int64_t k) { return row + k >= 0 && row + k < size; };
        const auto byteAt = [&](std::int64_t k) { return bytes[static_cast<std::size_t>(row + k)]; };
        appendOffset(out, firstPosition - 1 + row);
        out += ' ';
        for (std::int64_t k = 0; k < hexRowBytes; ++k) {
            if (k == hexRowBytes / 2) out += ' ';
            if (!holds(k)) {
                out += "   ";
                continue;
            }
            out += ' ';
            out += hexDigits[byteAt(k) >> 4];
            out += hexDigits[byteAt(k) & 0x0F];
        }
        out += "  ";
        for (std::int64_t k = 0; k < hexRowBytes && row + k < size; ++k) {
            if (holds(k)) {
                appendUtf8(out, shownChar(byteAt(k)));
            } else {
                out += ' ';
            }
        }
        out += '\n';
    }
}

std::optional<int> hexrow::byteAtColumn(int column) {
    for (int k = 0; k < hexRowBytes; ++k) {
        if (column == hexColumn(k) || column == hexColumn(k) + 1 || column == glyphColumn(k)) return k;
    }
    return std::nullopt;
}

std::optional<int> hexrow::nearestByte(int column) {
    if (column < hexColumn(0) || column > glyphColumn(hexRowBytes - 1)) return std::nullopt;
    if (column >= glyphColumn(0) - 1) return std::max(0, column - glyphColumn(0));
    int k = hexRowBytes - 1;
    while (column < hexColumn(k)) --k;
    return k;
}

std::string hexCopy(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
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
