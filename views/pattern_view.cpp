/*
 * Builds the text of a pattern view from the song tables: the pattern's number and name, two info
 * rows taken from the arrangement entry, and one row for each slot 1..slotsPerPattern. Each slot
 * row is put together from the held track's decoded header, in fixed-width fields.
 */
#include "views/pattern_view.h"

#include "music/part.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "text/field_text.h"

namespace son {
namespace {

char kindMark(std::uint8_t kind) { return kind == 0 ? ' ' : kind == 1 ? '*' : '?'; }

// A channel beyond the instrument table has no instrument name.
std::string instrumentName(const SongTables& t, int channel) {
    return channel <= bound::channel ? t.chanInstName[channel] : std::string();
}

// Empty below 16; otherwise two numbers come from the value: ghost 37 gives floorDiv 2 - 1 = 1 and
// floorMod 5 + 1 = 6, so "  1- 6".
std::string ghostSuffix(int ghost) {
    if (ghost < 16) return {};
    return rightField(numText(floorDiv(ghost, 16) - 1), 3) + "-" + rightField(numText(floorMod(ghost, 16) + 1), 2);
}

std::string slotRow(const SongTables& t, int s, bool flagged, int track) {
    const DecodedHeader h = decodeHeader(t, track);
    std::string row;
    // Three one-character marks: the slot flag, the track kind (blank for 0, * for 1, ? otherwise)
    // and whether the track is a loaded one.
    row += flagged ? slotMark : ' ';
    row += kindMark(h.kind);
    row += track >= layout::firstLoadedTrack ? slotMark : ' ';
    // Transpose and velocity are read as signed bytes in four-character fields: a byte of 254
    // shows as "  -2".
    row += digitPair(s, Blanking::blankTens) + " " + t.trackName[track] + " " + instrumentName(t, h.channel) + " " +
           digitPair(h.channel, Blanking::blankZero) + rightField(numText(signedByte(h.transpose)), 4) +
           rightField(numText(signedByte(h.velocity)), 4) + ghostSuffix(h.ghost);
    return row;
}

}  // namespace

PatternView patternView(const SongTables& t, int pattern, int entry) {
    const DecodedEntry e = decodeEntry(t, entry);
    PatternView view;
    view.number = std::to_string(pattern);
    view.name = t.patternName[pattern];
    view.infoRows.push_back(upbeatPosText(musicalPos(e.upbeat)) + "  upbeat");
    view.infoRows.push_back("pattern transpose: " + numText(patternTranspose(t, entry)));
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        // The pattern decides which track each slot holds; the entry alone decides the slot flags.
        view.slotRows.push_back(slotRow(t, s, slotFlagOf(t, entry, s), t.slotTrack[s][pattern]));
    }
    return view;
}

}  // namespace son
