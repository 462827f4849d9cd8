// Where the panes stand in a design area of a given size: the designed places, each edge moved
// by its share of the extra room and by the splitters the user has moved; in a window wide
// enough, the event list beside the report and the side panel.
#pragma once

#include <QRect>
#include <QSize>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace son::qt {

// How far the user has moved each split line from where the shares put it, in pixels, by key.
using LineMoves = std::map<std::string, int, std::less<>>;

struct PaneLayout {
    std::vector<QRect> controls;  // one for each of the control places, in their order
    std::vector<QRect> handles;   // one for each of the handle places; empty where it has none
    QRect besideHandle;           // the handle of the line beside the event list; empty unless wide
    bool wide = false;
};

[[nodiscard]] QSize designedAreaSize();

[[nodiscard]] PaneLayout layOutPanes(QSize area, const LineMoves& moves);

// The room the controls whose words must show whole ask for in the desktop's font: the paging
// buttons' and the NoteOff box's widths, and the height of the pattern's two info rows.
struct CaptionRoom {
    int previousPage = 0;
    int nextPage = 0;
    int noteOff = 0;
    int patternInfo = 0;
};

// The layout with those controls grown to their room where the designed places are too small:
// the paging buttons leftwards within the report's width and the map's spare room (the map
// keeps mapRoom), the NoteOff box rightwards to the event list's edge, the info rows upwards
// into the arrangement list.
void fitCaptions(PaneLayout& layout, const CaptionRoom& room, QSize mapRoom);

// Whether every control keeps its least useful size, and the map the room its cells need.
[[nodiscard]] bool keepsMinimums(const PaneLayout& layout, QSize mapRoom);

// The moves brought back towards the lines' own places, all alike, as far as a smaller area
// needs for every control to keep its minimum.
[[nodiscard]] LineMoves fittedMoves(QSize area, const LineMoves& moves, QSize mapRoom);

// One line moved as near to `wanted` as the minimums allow, the others as they are.
[[nodiscard]] LineMoves withLineMoved(QSize area, const LineMoves& moves, const std::string& line, int wanted,
                                      QSize mapRoom);

}  // namespace son::qt
