/*
 * Reads the bytes from a 1-based file position as inspector rows. There is one 8-bit reading, then
 * 16- and 32-bit readings in both byte orders while enough bytes remain. A 20-bit tick position is
 * added when three bytes remain, and the first byte is also read as a note name. Each number is
 * shown unsigned, as hex with two digits per byte, and as a signed value of the same width.
 */
#include "views/byte_inspector.h"

#include "song/musical_time.h"
#include "text/field_text.h"

namespace son {
namespace {

// The bytes from the position on, in file order, as an unsigned number of either byte order.
std::uint64_t unsignedOf(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // In little-endian the loop takes the last byte first, so the first byte ends up lowest;
        // bytes 34 12 give 0x1234 little-endian and 0x3412 big-endian.
        const std::size_t at = bigEndian ? k : bytes.size() - 1 - k;
        value = value << 8 | bytes[at];
    }
    return value;
}

std::int64_t signedOf(std::uint64_t value, std::size_t bytes) {
    // top is the sign bit of the width; for 2 bytes it is 0x8000, so 0xFFFE gives 0xFFFE - 0x10000
    // = -2.
    const std::uint64_t top = std::uint64_t{1} << (8 * bytes - 1);
    return value >= top ? static_cast<std::int64_t>(value) - static_cast<std::int64_t>(top << 1) : static_cast<std::int64_t>(value);
}

std::string numberWords(std::span<const std::uint8_t> bytes, bool bigEndian) {
    const std::uint64_t value = unsignedOf(bytes, bigEndian);
    return std::to_string(value) + " (0x" + hexText(static_cast<std::int64_t>(value), static_cast<int>(2 * bytes.size())) + "), signed " + std::to_string(signedOf(value, bytes.size()));
}

}  // namespace

std::vector<InspectorRow> inspectBytes(std::span<const std::uint8_t> file, std::int64_t position) {
    std::vector<InspectorRow> rows;
    // A position equal to the file size is the last byte; any other position outside 1..size gives
    // no rows.
    if (position < 1 || position > static_cast<std::int64_t>(file.size())) return rows;
    const std::span<const std::uint8_t> from = file.subspan(static_cast<std::size_t>(position - 1));
    rows.push_back({"8 bits", numberWords(from.first(1), false)});
    for (const std::size_t width : {std::size_t{2}, std::size_t{4}}) {
        // Widths are tried in rising order, so a file too short for 2 bytes gets no 4-byte rows
        // either.
        if (from.size() < width) break;
        const std::string bits = std::to_string(8 * width) + " bits";
        rows.push_back({bits + ", little-endian", numberWords(from.first(width), false)});
        rows.push_back({bits + ", big-endian", numberWords(from.first(width), true)});
    }
    if (from.size() >= 3) {
        // ticks20 keeps only the low nibble of the first byte before musicalPos splits the count
        // into bar, beat, sixteenth and tick.
        const MusicalPos at = musicalPos(ticks20(from[0], from[1], from[2]));
        rows.push_back({"tick position (3 bytes)", "bar " + std::to_string(at.bar) + ", beat " + std::to_string(at.beat) + ", sixteenth " +
                                                       std::to_string(at.sixteenth) + ", tick " + std::to_string(at.tick)});
    }
    // from holds at least one byte here because of the position check; an empty name marks a byte
    // past the named notes.
    const std::string_view note = shortNoteName(from[0]);
    rows.push_back({"note", note.empty() ? "none (above 131)" : std::string(note)});
    return rows;
}

}  // namespace son
