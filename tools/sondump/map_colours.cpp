/*
 * Decides whether and at what depth to colour the byte map, and builds its rows with ANSI SGR
 * escapes. colouredMapRows asks colourEscape once per class, then walks every byte the map places
 * and opens an escape only where a row's class changes.
 */
#include "sondump/map_colours.h"

#include <array>

namespace son {
namespace {

constexpr const char* reset = "\x1b[0m";

}  // namespace

bool useColour(ColourWhen when, const Terminal& terminal) {
    switch (when) {
        case ColourWhen::always: return true;
        case ColourWhen::never: return false;
        case ColourWhen::automatic:
            return terminal.stdoutIsTerminal && terminal.noColor.empty() && terminal.term != "dumb";
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

ColourDepth colourDepth(const Terminal& terminal) {
    // Only these exact values count; any other COLORTERM, the empty one included, falls to
    // sixteen.
    const bool announced = terminal.colorTerm == "truecolor" || terminal.colorTerm == "24bit";
    return announced ? ColourDepth::trueColour : ColourDepth::sixteen;
}

std::string colourEscape(ByteClass cls, ColourDepth depth) {
    if (cls == ByteClass::text) return {};
    const ByteClassInfo& info = classInfo(cls);
    if (depth == ColourDepth::sixteen) return "\x1b[" + std::to_string(info.terminalCode) + "m";
    const Rgb rgb = info.terminalColour;
    // Sets the foreground colour as 38;2;red;green;blue from the class's terminal colour.
    return "\x1b[38;2;" + std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" + std::to_string(rgb.blue) +
           "m";
}

std::vector<std::string> colouredMapRows(const ByteMapModel& map, ColourDepth depth) {
    // Indexed by each class's value cast to an index, so the five classes must have the values 0
    // to 4.
    std::array<std::string, 5> escapes;
    for (const ByteClass cls : {ByteClass::control, ByteClass::controlHi, ByteClass::text, ByteClass::upper, ByteClass::top}) {
        escapes[static_cast<std::size_t>(cls)] = colourEscape(cls, depth);
    }
    std::vector<std::string> rows(static_cast<std::size_t>(map.rowCount()));
    // Each row's present escape, compared by address into escapes. Null means the row has not
    // started yet, so it is still in the terminal's own colour.
    std::vector<const std::string*> current(rows.size(), nullptr);
    // Stops at the first position that cellOf does not place in the map.
    for (std::int64_t pos = map.start(); const auto cell = map.cellOf(pos); ++pos) {
        const ByteLook& look = byteLook(map.bytes()[static_cast<std::size_t>(pos - map.start())]);
        const auto row = static_cast<std::size_t>(cell->row);
        const std::string& escape = escapes[static_cast<std::size_t>(look.cls)];
        if (current[row] != &escape) {
            // A row starts in the terminal's own colour: only a change back needs a reset.
            if (!escape.empty() || current[row] != nullptr) rows[row] += escape.empty() ? std::string(reset) : escape;
            current[row] = &escape;
        }
        rows[row] += look.ch;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A row that ends in the text colour, or never started, needs no closing reset.
        if (current[row] != nullptr && !current[row]->empty()) rows[row] += reset;
    }
    return rows;
}

}  // namespace son
