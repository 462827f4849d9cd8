// The song's time grid: tick counts as the records store them, and the musical position (bar,
// beat, sixteenth, tick) they stand for. 768 ticks to a bar, 192 to a beat, 48 to a sixteenth;
// tick 7680 starts bar 1, so the nine bars before it count from -9 to 0.
#pragma once

#include <cstdint>

namespace son {

// Every quotient is floored toward minus infinity; a remainder is 0 or more for a positive d.
[[nodiscard]] constexpr std::int64_t floorDiv(std::int64_t v, std::int64_t d) {
    const std::int64_t q = v / d;
    return (v % d != 0 && ((v < 0) != (d < 0))) ? q - 1 : q;
}
[[nodiscard]] constexpr std::int64_t floorMod(std::int64_t v, std::int64_t d) { return v - d * floorDiv(v, d); }

// Tick counts from a record's bytes; only the low nibble of hi counts in a 20-bit count.
[[nodiscard]] constexpr std::int32_t ticks20(std::uint8_t hi, std::uint8_t mid, std::uint8_t lo) {
    return 65536 * (hi % 16) + 256 * mid + lo;
}
[[nodiscard]] constexpr std::int32_t ticks16(std::uint8_t hi, std::uint8_t lo) { return 256 * hi + lo; }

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
[[nodiscard]] constexpr MusicalPos musicalPos(std::int32_t t) {
    using namespace grid;
    return {static_cast<int>(floorDiv(t, ticksPerBar)) - barOffset,
            static_cast<int>(floorDiv(floorMod(t, ticksPerBar), ticksPerBeat)) + 1,
            static_cast<int>(floorDiv(floorMod(t, ticksPerBeat), ticksPerSixteenth)) + 1,
            static_cast<int>(floorMod(t, ticksPerSixteenth)) + 1};
}

}  // namespace son
