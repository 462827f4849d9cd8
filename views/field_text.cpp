/*
 * Builds the viewer's text forms: signed numbers, two-character digit fields, right-aligned
 * fields, fixed-width hex, trimming, position texts and the note-name table.
 */
#include "views/field_text.h"

namespace son {

std::string numText(std::int64_t v) {
    // A value of 0 or more gets a leading blank so signed columns line up: 5 gives " 5" and -5
    // gives "-5".
    const std::string digits = std::to_string(v < 0 ? -v : v);
    return (v < 0 ? "-" : " ") + digits;
}

std::string digitPair(int v, Blanking blanking) {
    // floorDiv and floorMod keep the units within 0..9 for a negative v; -3 gives tens '/' (code
    // 47) and units '7'.
    char tens = static_cast<char>(48 + floorDiv(v, 10));
    char units = static_cast<char>(48 + floorMod(v, 10));
    if (blanking != Blanking::blankNone && tens == '0') tens = ' ';
    // blankZero also blanks the units of a zero value, so 0 gives two blanks while 5 gives " 5".
    if (blanking == Blanking::blankZero && tens == ' ' && units == '0') units = ' ';
    return {tens, units};
}

std::string rightField(const std::string& s, int w) {
    const std::string padded = std::string(static_cast<std::size_t>(w), ' ') + s;
    // The blanks on the left make the text at least w long, so the last w characters are taken; a
    // longer s loses its leading characters.
    return padded.substr(padded.size() - static_cast<std::size_t>(w));
}

std::string hexText(std::int64_t v, int w) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(w), '0');
    // Digits fill from the right and stop once v reaches zero, leaving '0's in front; a value
    // wider than w loses its high digits.
    for (int k = w - 1; k >= 0 && v > 0; --k, v /= 16) out[static_cast<std::size_t>(k)] = digits[v % 16];
    return out;
}

std::string unpadded(const std::string& s) {
    // Trailing blanks and NUL bytes both count as padding; the two-argument string keeps the NUL.
    const auto end = s.find_last_not_of(std::string(" \0", 2));
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string barBeatText(const MusicalPos& p) {
    return rightField(numText(p.bar), 4) + numText(p.beat) + numText(p.sixteenth);
}

std::string eventPosText(const MusicalPos& p) {
    return barBeatText(p) + " " + digitPair(p.tick, Blanking::blankTens) + " ";
}

std::string upbeatPosText(const MusicalPos& p) { return barBeatText(p) + rightField(numText(p.tick), 3); }

void buildNoteNames(NoteNames& names) {
    names.noteLetter = {" C", "C#", " D", "D#", " E", " F", "F#", " G", "G#", " A", "A#", " B"};
    for (int octave = -2; octave <= 8; ++octave) {
        for (int letter = 0; letter < 12; ++letter) {
            // The index 12*octave+24+letter puts octave -2's C at 0 and octave 8's B at 131, so
            // 132..255 stay unnamed.
            names.noteName[static_cast<std::size_t>(12 * octave + 24 + letter)] =
                names.noteLetter[static_cast<std::size_t>(letter)] + static_cast<char>(48 + octave);
        }
    }
}

}  // namespace son
