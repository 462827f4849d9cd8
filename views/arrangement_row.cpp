#include "views/arrangement_row.h"

#include "views/field_text.h"

namespace son {
namespace {

// An entry whose text reads exactly this shows its pattern's name instead.
constexpr std::string_view patternTextMark = "pattern: ";
constexpr int entryTextFirstField = 13;
constexpr int entryTextLength = 9;

std::string positionAndSign(const SongTables& t, int n) {
    if (n == 0) return std::string(9, ' ');
    const auto field = [&](int f) { return t.arrange[f][n]; };
    std::string s = barBeatText(musicalPos(ticks20(field(2), field(3), field(4))));
    const std::int32_t upbeat = ticks16(field(9), field(10));
    s += upbeat > grid::barOneTick ? '+' : upbeat < grid::barOneTick ? '-' : ' ';
    return s;
}

std::string entryText(const SongTables& t, int n) {
    std::string x;
    for (int f = entryTextFirstField; f < entryTextFirstField + entryTextLength; ++f) {
        x += static_cast<char>(t.arrange[f][n] % 128);
    }
    if (x == patternTextMark) return t.patternName[t.arrange[1][n]] + " ";
    return x;
}

}  // namespace

std::string arrangeRow(const SongTables& t, int n) {
    const int nestLevel = t.arrange[6][n];
    return positionAndSign(t, n) + entryText(t, n) + std::string(static_cast<std::size_t>(2 * (nestLevel + 1)), ' ') +
           digitPair(t.arrange[1][n], Blanking::blankTens);
}

}  // namespace son
