/*
 * Formats numbers, two-digit fields, hex, unpadded names and musical positions as text. Each form
 * that returns a string wraps an append form writing into a caller's string, so a long row is
 * built in one buffer. Positions are built in layers: the bar in a four-wide field, then beat and
 * sixteenth, then, for events, the tick.
 */
#include "text/field_text.h"

#include <charconv>
#include <iterator>

namespace son {

void appendNum(std::string& out, std::int64_t v) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // Twenty characters hold the twenty digits of the largest 64-bit unsigned value.
    char digits[20];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), magnitude).ptr;
    out += v < 0 ? '-' : ' ';
    out.append(std::begin(digits), end);
}

std::string numText(std::int64_t v) {
    std::string text;
    appendNum(text, v);
    return text;
}

// With blankTens, 7 gives " 7" and 0 gives " 0". With blankZero, 0 gives two blanks.
void appendDigitPair(std::string& out, int v, Blanking blanking) {
    char tens = static_cast<char>(48 + floorDiv(v, 10));
    char units = static_cast<char>(48 + floorMod(v, 10));
    if (blanking != Blanking::blankNone && tens == '0') tens = ' ';
    if (blanking == Blanking::blankZero && tens == ' ' && units == '0') units = ' ';
    out += tens;
    out += units;
}

std::string digitPair(int v, Blanking blanking) {
    std::string text;
    appendDigitPair(text, v, blanking);
    return text;
}

void appendRightField(std::string& out, std::string_view s, int w) {
    const auto width = static_cast<std::size_t>(w);
    // A string too long keeps its rightmost w characters: "12345" at width 3 gives "345", while
    // "7" gives "  7".
    if (s.size() >= width) {
        out += s.substr(s.size() - width);
    } else {
        out.append(width - s.size(), ' ');
        out += s;
    }
}

std::string rightField(const std::string& s, int w) {
    std::string text;
    appendRightField(text, s, w);
    return text;
}

std::string hexText(std::int64_t v, int w) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(w), '0');
    // Digits fill from the right until v reaches 0, so digits beyond w are dropped. For example,
    // 300 at width 2 gives "2C".
    for (int k = w - 1; k >= 0 && v > 0; --k, v /= 16) out[static_cast<std::size_t>(k)] = digits[v % 16];
    return out;
}

std::string unpadded(const std::string& s) {
    // The set is a blank and a zero byte, given with its length because a literal would end at the
    // zero byte. A name that is all padding returns empty.
    const auto end = s.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Bar 3, beat 2, sixteenth 4 gives "   3 2 4".
void appendBarBeat(std::string& out, const MusicalPos& p) {
    appendRightField(out, numText(p.bar), 4);
    appendNum(out, p.beat);
    appendNum(out, p.sixteenth);
}

std::string barBeatText(const MusicalPos& p) {
    std::string text;
    appendBarBeat(text, p);
    return text;
}

void appendEventPos(std::string& out, const MusicalPos& p) {
    appendBarBeat(out, p);
    out += ' ';
    // Tick 5 adds " 5" between the two blanks, making twelve characters in all.
    appendDigitPair(out, p.tick, Blanking::blankTens);
    out += ' ';
}

std::string eventPosText(const MusicalPos& p) {
    std::string text;
    appendEventPos(text, p);
    return text;
}

// The tick is shown as a number in a three-wide field: tick 5 adds "  5".
std::string upbeatPosText(const MusicalPos& p) { return barBeatText(p) + rightField(numText(p.tick), 3); }

}  // namespace son
