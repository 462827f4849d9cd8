/*
 * Builds one text row for a decoded event, always starting with its position. Notes and note-offs
 * get a fixed word, the note name, the number counted from 1 and half the value. Any other type
 * gets a type word, the number counted from 1, the data, half the value and, when the type and
 * data match a small table, a name for that value. Every piece is appended to the one reserved
 * string.
 */
#include "text/event_row.h"

#include "text/field_text.h"

namespace son {
namespace {

struct NamedValue {
    int value;
    const char* name;
};

constexpr NamedValue pUserNames[] = {{1, " abs. Tempo"},   {2, " rel. Tempo"}, {3, "   Mute Track"},
                                     {4, " Demute Track"}, {5, " RMG Fader 1"}, {61, " Lyrics"}};

constexpr NamedValue controlNames[] = {{1, " Mod. Wheel"},  {2, " Breath Ctrl"}, {4, " Foot Ctrl"},
                                       {5, " Portamento"}, {6, " Data Slider"}, {7, " Volume"}};

constexpr int sustainController = 64;

// Linear search of a six-entry table. A value not in it gives an empty name, so nothing is
// appended to the row.
const char* lookUp(const NamedValue (&table)[6], int value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return "";
}

// Known types get a word padded to nine characters, like " NoteOff ". Any other type gets " Event
// " and its number, so type 12 reads " Event  12".
void appendTypeWord(std::string& row, int type) {
    switch (type) {
        case eventType::pUser: row += " P_USER  "; return;
        case eventType::control: row += " Control "; return;
        case eventType::pitchWheel: row += " PitchWh "; return;
        default: row += " Event "; appendNum(row, type);
    }
}

const char* valueName(const DecodedEvent& e) {
    if (e.type == eventType::pUser) return lookUp(pUserNames, e.data);
    if (e.type != eventType::control) return "";
    // The sustain controller is named by its value: 0 is off, and any other value is on. This is
    // checked before the table is searched.
    if (e.data == sustainController) return e.value == 0 ? " Sustain off" : " Sustain ON";
    return lookUp(controlNames, e.data);
}

}  // namespace

std::string eventRow(const DecodedEvent& e) {
    std::string row;
    row.reserve(48);  // one allocation per row, and no other: a full track lists 2000 of them
    appendEventPos(row, e.position);
    if (e.type == eventType::noteOff || e.type == eventType::note) {
        row += e.type == eventType::noteOff ? " NoteOff " : " Note    ";
        row += noteName(e.data);
        // Integer halving of the value: a stored 127 shows as 63.
        appendNum(row, e.number + 1);
        appendNum(row, e.value / 2);
        return row;
    }
    appendTypeWord(row, e.type);
    appendNum(row, e.number + 1);
    appendNum(row, e.data);
    appendNum(row, e.value / 2);
    row += valueName(e);
    return row;
}

}  // namespace son
