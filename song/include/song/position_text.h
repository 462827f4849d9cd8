// Places in a song file, one convention everywhere: a decimal number is a 1-based position, as the
// map's captions count; a hexadecimal one, written 0x..., is a 0-based offset, as every hex tool
// counts. Position 12497 is offset 0x30D0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace son {

// "position 12497, offset 0x30D0"
[[nodiscard]] std::string positionText(std::int64_t position);
// "0x30D0": the offset of a position, in at least four hexadecimal digits.
[[nodiscard]] std::string offsetText(std::int64_t position);
// The position that "12497" or "0x30D0" names; none for other text or a position below 1.
[[nodiscard]] std::optional<std::int64_t> readPosition(std::string_view text);

}  // namespace son
