/*
 * Converts between 1-based positions and text: decimal positions, and 0-based hexadecimal offsets
 * marked with 0x.
 */
#include "song/position_text.h"

#include <charconv>
#include <limits>

namespace son {

// Uses upper-case hex with at least four digits. Position 1 gives 0x0000, position 4097 gives
// 0x1000, and 65537 gives 0x10000.
std::string offsetText(std::int64_t position) {
    constexpr int minDigits = 4;
    const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (auto rest = static_cast<std::uint64_t>(position - 1); rest > 0 || hex.size() < minDigits; rest /= 16) {
        hex.insert(hex.begin(), digits[rest % 16]);
    }
    return "0x" + hex;
}

std::string positionText(std::int64_t position) {
    return "position " + std::to_string(position) + ", offset " + offsetText(position);
}

// Decimal text must be 1 or more. Hex text is an offset and is read back as offset + 1, so "0x1F"
// gives 32. "0x" alone fails: it is parsed as decimal and stops at the x.
std::optional<std::int64_t> readPosition(std::string_view text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string_view digits = hex ? text.substr(2) : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    if (!hex) return value >= 1 ? std::optional(value) : std::nullopt;
    // Adding one would overflow.
    if (value == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return value + 1;
}

}  // namespace son
