/*
 * Gives every byte value the class, character and colour the byte map shows, taken from the
 * byteClasses table. It also lays a file's kilobyte out as a ByteMapModel whose cells and 1-based
 * positions convert both ways. A compile-time check proves the table covers 0..255 in order, and a
 * 256-entry look table is built from it at compile time. The text and hex rows walk the model
 * through cellOf, so they show exactly the bytes the model holds. mapView joins the model with its
 * captions and paging flags.
 */
#include "views/byte_map.h"

#include <algorithm>

#include "text/field_text.h"

namespace son {
namespace {

// Each entry's index must equal its class's enum value, because classInfo indexes by it. Each
// entry must also start one past the previous end, since lookOf relies on the ranges rising.
static_assert([] {
    int next = 0;
    for (std::size_t k = 0; k < byteClasses.size(); ++k) {
        if (static_cast<std::size_t>(byteClasses[k].cls) != k || byteClasses[k].first != next) return false;
        next = byteClasses[k].last + 1;
    }
    return next == 256;
}(), "the classes cover the bytes 0..255 in order, each once");

constexpr ByteLook lookOf(int b) {
    for (const ByteClassInfo& info : byteClasses) {
        // Because the ranges ascend, the first class whose last reaches b holds it; byte 200 falls
        // in top with shift 133 and shows as code 67, 'C', while byte 5 with shift -48 shows as
        // '5'.
        if (b <= info.last) return {info.cls, static_cast<char>(b - info.shift), info.colour};
    }
    // Not reached for 0..255, given the static_assert.
    return {};
}

constexpr std::array<ByteLook, 256> makeLooks() {
    std::array<ByteLook, 256> looks{};
    for (int b = 0; b < 256; ++b) looks[static_cast<std::size_t>(b)] = lookOf(b);
    return looks;
}

constexpr std::array<ByteLook, 256> looks = makeLooks();

}  // namespace

const ByteLook& byteLook(std::uint8_t b) { return looks[b]; }

std::string classesInWords() {
    std::string text;
    for (const ByteClassInfo& info : byteClasses) {
        text += text.empty() ? "" : info.cls == byteClasses.back().cls ? " and " : ", ";
        text += "bytes " + std::to_string(info.first) + " to " + std::to_string(info.last) + " as " + info.shownAs +
                " in " + info.colourName;
    }
    return text;
}

ByteMapModel::ByteMapModel(std::int64_t start, std::vector<std::uint8_t> bytes, int rowWidth)
    : start_(start), bytes_(std::move(bytes)), rowWidth_(rowWidth) {
    // Bytes beyond steps are dropped, so a model never holds more bytes than the map has cells.
    if (bytes_.size() > static_cast<std::size_t>(bytemap::steps)) bytes_.resize(bytemap::steps);
}

ByteMapModel ByteMapModel::ofFile(std::span<const std::uint8_t> file, std::int64_t start) {
    const auto length = static_cast<std::int64_t>(file.size());
    // An out-of-file start gives an empty model that still keeps start, for the captions.
    if (start < 1 || start > length) return {start, {}};
    const auto first = file.begin() + (start - 1);
    // Takes at most steps bytes; length 1500 with start 1025 gives 1500 - 1025 + 1 = 476 bytes.
    return {start, {first, first + std::min<std::int64_t>(bytemap::steps, length - start + 1)}};
}

std::optional<std::int64_t> ByteMapModel::positionAt(CellPlace cell) const {
    if (cell.row < 0 || cell.column < 0 || cell.column >= rowWidth_) return std::nullopt;
    // Cells count row by row; with width 64, row 2 column 5 is step 133, at position start + 133.
    // Cells after the last held byte give nothing.
    const std::int64_t step = std::int64_t{cell.row} * rowWidth_ + cell.column;
    if (step >= static_cast<std::int64_t>(bytes_.size())) return std::nullopt;
    return start_ + step;
}

std::optional<CellPlace> ByteMapModel::cellOf(std::int64_t position) const {
    const std::int64_t step = position - start_;
    if (step < 0 || step >= static_cast<std::int64_t>(bytes_.size())) return std::nullopt;
    // The inverse of positionAt: step 133 at width 64 gives row 2, column 5.
    return CellPlace{static_cast<int>(step / rowWidth_), static_cast<int>(step % rowWidth_)};
}

std::string textRangeCaption(const ByteMapModel& map) {
    std::string text;
    for (const std::uint8_t b : map.bytes()) {
        // Only text-class bytes enter the caption, and the other classes are skipped rather than
        // shown as blanks.
        if (const ByteLook& look = byteLook(b); look.cls == ByteClass::text) text += look.ch;
    }
    return text;
}

std::vector<std::string> mapTextRows(const ByteMapModel& map) {
    std::vector<std::string> rows(static_cast<std::size_t>(map.rowCount()));
    // The loop runs while cellOf finds a cell, so it stops after the last held byte. rowCount
    // counts all steps, so rows past the bytes stay empty strings.
    for (std::int64_t pos = map.start(); const auto cell = map.cellOf(pos); ++pos) {
        rows[static_cast<std::size_t>(cell->row)] += byteLook(map.bytes()[static_cast<std::size_t>(pos - map.start())]).ch;
    }
    return rows;
}

std::vector<std::string> mapHexRows(const ByteMapModel& map) {
    std::vector<std::string> rows;
    for (std::int64_t pos = map.start(); const auto cell = map.cellOf(pos); ++pos) {
        // A new row starts at column 0, led by the decimal position of its first byte. The start
        // is always at column 0, so rows.back() exists before the first append.
        if (cell->column == 0) rows.push_back(std::to_string(pos) + ":");
        const std::uint8_t b = map.bytes()[static_cast<std::size_t>(pos - map.start())];
        rows.back() += " " + hexText(b, 2);
    }
    return rows;
}

std::string startCaption(std::int64_t start) { return "Start Position: " + numText(start); }

std::string pageCaption(std::int64_t length, std::int64_t pageNo) {
    return numText(length) + " bytes, page " + numText(pageNo) + " of " + numText(pageCount(length));
}

MapView mapView(std::span<const std::uint8_t> file, std::int64_t start, std::int64_t page) {
    const auto length = static_cast<std::int64_t>(file.size());
    ByteMapModel map = ByteMapModel::ofFile(file, start);
    std::string text = textRangeCaption(map);
    // Next is on while the page after the start's page is within pageCount; length 2048 has 3
    // pages, so start 1025 (page 2) leads to page 3. Previous is on whenever start is past 1.
    return {std::move(map), startCaption(start), page > 0 ? pageCaption(length, page) : "", std::move(text),
            pageAfter(start) <= pageCount(length), start > 1};
}

}  // namespace son
