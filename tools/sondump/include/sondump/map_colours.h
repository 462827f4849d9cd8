// The byte map's rows in terminal colours: each byte's character in its class colour, the way
// the window paints it. The text class keeps the terminal's own text colour, as black does on
// the window's white.
#pragma once

#include <string>
#include <vector>

#include "sondump/terminal.h"
#include "views/byte_map.h"

namespace son {

enum class ColourWhen { automatic, always, never };
enum class ColourDepth { trueColour, sixteen };

// Whether to colour: always, never, or (automatic) when stdout is a terminal, NO_COLOR is unset
// or empty, and TERM is not "dumb".
[[nodiscard]] bool useColour(ColourWhen when, const Terminal& terminal);

// True colour where COLORTERM announces it, else the terminal's own 16 colours, which its theme
// makes readable on its ground.
[[nodiscard]] ColourDepth colourDepth(const Terminal& terminal);

// The escape that starts a class's colour, empty for the terminal's own text colour.
[[nodiscard]] std::string colourEscape(ByteClass cls, ColourDepth depth);

// mapTextRows with each run of one class in its colour, and the colour reset at each row's end.
[[nodiscard]] std::vector<std::string> colouredMapRows(const ByteMapModel& map, ColourDepth depth);

}  // namespace son
