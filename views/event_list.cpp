#include "views/event_list.h"

#include "song/song_layout.h"

namespace son {
namespace {

enum EventType { pUser = 7, noteOff = 8, noteOn = 9, control = 11, pitchWheel = 14 };

struct NamedValue {
    int value;
    const char* name;
};

constexpr NamedValue pUserNames[] = {{1, " abs. Tempo"},   {2, " rel. Tempo"}, {3, "   Mute Track"},
                                     {4, " Demute Track"}, {5, " RMG Fader 1"}, {61, " Lyrics"}};

constexpr NamedValue controlNames[] = {{1, " Mod. Wheel"},  {2, " Breath Ctrl"}, {4, " Foot Ctrl"},
                                       {5, " Portamento"}, {6, " Data Slider"}, {7, " Volume"}};

constexpr int sustainController = 64;

std::string lookUp(const NamedValue (&table)[6], int value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

std::string typeWord(int type) {
    switch (type) {
        case pUser: return " P_USER  ";
        case control: return " Control ";
        case pitchWheel: return " PitchWh ";
        default: return " Event " + numText(type);
    }
}

std::string valueName(int type, std::uint8_t b1, std::uint8_t b5) {
    if (type == pUser) return lookUp(pUserNames, b1);
    if (type != control) return {};
    if (b1 == sustainController) return b5 == 0 ? " Sustain off" : " Sustain ON";
    return lookUp(controlNames, b1);
}

}  // namespace

std::string eventRow(const NoteNames& names, const std::uint8_t (&b)[7]) {
    const int type = b[2] / 16;
    std::string row;
    row.reserve(48);  // one allocation per row: a full track lists 2000 of them
    row += eventPosText(musicalPos(ticks20(b[2], b[3], b[4])));
    if (type == noteOff || type == noteOn) {
        row += type == noteOff ? " NoteOff " : " Note    ";
        row += names.noteName[b[1]];
        row += numText(b[6] + 1);
        row += numText(b[5] / 2);
        return row;
    }
    row += typeWord(type);
    row += numText(b[6] + 1);
    row += numText(b[1]);
    row += numText(b[5] / 2);
    row += valueName(type, b[1], b[5]);
    return row;
}

std::vector<std::string> eventRows(const SongTables& t, const NoteNames& names, int track, bool showNoteOff) {
    std::vector<std::string> rows;
    for (int n = 1; n <= bound::event; ++n) {
        std::uint8_t b[7] = {};
        for (int k = 1; k <= layout::eventSize; ++k) b[k] = t.trackEvent[k][n][track];
        if (b[2] / 16 != noteOff || showNoteOff) rows.push_back(eventRow(names, b));
        if (layout::isEndMarker(b[1], b[2], b[3], b[4])) break;
    }
    return rows;
}

}  // namespace son
