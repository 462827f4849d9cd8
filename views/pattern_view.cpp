#include "views/pattern_view.h"

#include "song/song_layout.h"
#include "views/field_text.h"

namespace son {
namespace {

// Which bit of which entry field flags each slot 1..16.
struct FlagBit {
    int field;
    int bit;
};
constexpr FlagBit slotFlagBits[17] = {
    {0, 0},                                                           // slot 0 has no flag
    {12, 0}, {12, 1}, {12, 2}, {12, 3}, {12, 4}, {12, 5}, {12, 6},    // slots 1..7
    {7, 0},                                                           // slot 8
    {11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6},    // slots 9..15
    {7, 1},                                                           // slot 16
};

constexpr int transposeZero = 127;

char kindMark(std::uint8_t kind) { return kind == 0 ? ' ' : kind == 1 ? '*' : '?'; }

// A channel beyond the instrument table has no instrument name.
std::string instrumentName(const SongTables& t, int channel) {
    return channel <= bound::channel ? t.chanInstName[channel] : std::string();
}

std::string ghostSuffix(const SongTables& t, int track) {
    const int v = 256 * t.trackHeader[21][track] + t.trackHeader[22][track];
    if (v < 16) return {};
    return rightField(numText(floorDiv(v, 16) - 1), 3) + "-" + rightField(numText(floorMod(v, 16) + 1), 2);
}

std::string slotRow(const SongTables& t, int s, int ix, int track) {
    const auto header = [&](int b) { return t.trackHeader[b][track]; };
    const int channel = header(4);
    std::string row;
    row += t.slotFlag[s][ix] == 1 ? slotMark : ' ';
    row += kindMark(header(1));
    row += track >= layout::firstLoadedTrack ? slotMark : ' ';
    row += digitPair(s, Blanking::blankTens) + " " + t.trackName[track] + " " + instrumentName(t, channel) + " " +
           digitPair(channel, Blanking::blankZero) + rightField(numText(signedByte(header(6))), 4) +
           rightField(numText(signedByte(header(7))), 4) + ghostSuffix(t, track);
    return row;
}

}  // namespace

PatternView patternView(SongTables& t, int Pat, int ix) {
    const auto field = [&](int f) { return t.arrange[f][ix]; };
    PatternView view;
    view.number = std::to_string(Pat);
    view.name = t.patternName[Pat];
    view.infoRows.push_back(upbeatPosText(musicalPos(ticks16(field(9), field(10)))) + "  upbeat");
    view.infoRows.push_back("pattern transpose: " + numText(floorDiv(field(5) - transposeZero, 2)));
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        t.slotFlag[s][ix] = (field(slotFlagBits[s].field) >> slotFlagBits[s].bit) & 1;
    }
    for (int s = 1; s <= layout::slotsPerPattern; ++s) view.slotRows.push_back(slotRow(t, s, ix, t.slotTrack[s][Pat]));
    return view;
}

}  // namespace son
