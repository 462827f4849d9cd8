#include "sondump/map_colours.h"

#include <array>
#include <limits>

namespace son {
namespace {

constexpr const char* reset = "\x1b[0m";

struct PaletteColour {
    Rgb rgb;
    int code;  // the SGR foreground code
};

// The 16 colours as xterm shows them by default.
constexpr std::array<PaletteColour, 16> palette = {{
    {{0, 0, 0}, 30},       {{205, 0, 0}, 31},     {{0, 205, 0}, 32},      {{205, 205, 0}, 33},
    {{0, 0, 238}, 34},     {{205, 0, 205}, 35},   {{0, 205, 205}, 36},    {{229, 229, 229}, 37},
    {{127, 127, 127}, 90}, {{255, 0, 0}, 91},     {{0, 255, 0}, 92},      {{255, 255, 0}, 93},
    {{92, 92, 255}, 94},   {{255, 0, 255}, 95},   {{0, 255, 255}, 96},    {{255, 255, 255}, 97},
}};

int distance(Rgb a, Rgb b) {
    const auto d = [](int x, int y) { return (x - y) * (x - y); };
    return d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue);
}

int nearestCode(Rgb rgb) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (const PaletteColour& colour : palette) {
        if (const int d = distance(rgb, colour.rgb); d < bestDistance) {
            bestDistance = d;
            best = colour.code;
        }
    }
    return best;
}

}  // namespace

bool useColour(ColourWhen when, const Terminal& terminal) {
    switch (when) {
        case ColourWhen::always: return true;
        case ColourWhen::never: return false;
        case ColourWhen::automatic:
            return terminal.stdoutIsTerminal && terminal.noColor.empty() && terminal.term != "dumb";
    }
    return false;
}

ColourDepth colourDepth(const Terminal& terminal) {
    const bool announced = terminal.colorTerm == "truecolor" || terminal.colorTerm == "24bit";
    return announced ? ColourDepth::trueColour : ColourDepth::sixteen;
}

std::string colourEscape(ByteClass cls, ColourDepth depth) {
    if (cls == ByteClass::text) return {};
    const Rgb rgb = classInfo(cls).colour;
    if (depth == ColourDepth::sixteen) return "\x1b[" + std::to_string(nearestCode(rgb)) + "m";
    return "\x1b[38;2;" + std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" + std::to_string(rgb.blue) +
           "m";
}

std::vector<std::string> colouredMapRows(const ByteMapModel& map, ColourDepth depth) {
    std::array<std::string, 5> escapes;
    for (const ByteClass cls : {ByteClass::control, ByteClass::controlHi, ByteClass::text, ByteClass::upper, ByteClass::top}) {
        escapes[static_cast<std::size_t>(cls)] = colourEscape(cls, depth);
    }
    std::vector<std::string> rows(static_cast<std::size_t>(map.rowCount()));
    std::vector<const std::string*> current(rows.size(), nullptr);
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
        if (current[row] != nullptr && !current[row]->empty()) rows[row] += reset;
    }
    return rows;
}

}  // namespace son
