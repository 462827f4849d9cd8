#include "app/qt/pane_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "app/qt/window_layout.h"

namespace son::qt {
namespace {

constexpr int gapPixels = 7;
// The least size a pane is still worth showing at: a few letters, a row or two.
constexpr int leastPixels = 24;
// Standing beside the report and the side panel, the event list takes this share of the room
// beyond the designed widths of both; its rows are short, the side panel's views are not.
constexpr double besideEventsShare = 0.25;

int pixels(int twips) { return twips / twipsPerPixel; }

int moveOf(const LineMoves& moves, std::string_view line) {
    const auto found = moves.find(line);
    return found == moves.end() ? 0 : found->second;
}

// How far the splitters move an edge on `share`: as far as its line was moved, or in proportion
// between the lines on either side of it; the window's own edges stay.
double movedBy(Axis axis, double share, const LineMoves& moves) {
    double below = 0, belowMove = 0, above = 1, aboveMove = 0;
    for (const SplitLine& line : splitLines) {
        if (line.axis != axis) continue;
        if (line.share <= share && line.share >= below) {
            below = line.share;
            belowMove = moveOf(moves, line.key);
        }
        if (line.share >= share && line.share <= above) {
            above = line.share;
            aboveMove = moveOf(moves, line.key);
        }
    }
    if (above == below) return belowMove;
    return belowMove + (aboveMove - belowMove) * (share - below) / (above - below);
}

class Edges {
public:
    Edges(QSize extra, const LineMoves& moves) : extra_(extra), moves_(moves) {}

    template <class Place>
    [[nodiscard]] QRect place(const Place& p) const {
        const int left = at(Axis::across, p.left, p.growth.left), right = at(Axis::across, p.left + p.width, p.growth.right);
        const int top = at(Axis::down, p.top, p.growth.top), bottom = at(Axis::down, p.top + p.height, p.growth.bottom);
        return {left, top, right - left, bottom - top};
    }

private:
    [[nodiscard]] int at(Axis axis, int twips, double share) const {
        const int room = axis == Axis::across ? extra_.width() : extra_.height();
        return pixels(twips) + static_cast<int>(std::lround(share * room + movedBy(axis, share, moves_)));
    }

    QSize extra_;
    const LineMoves& moves_;
};


// Wide enough when the report's room, where the shares alone put it, holds the event list and
// the report side by side at their designed widths.
bool isWide(QSize extra) {
    const int report = pixels(controlPlaces[placeIndex("reportBox")].width);
    return report + std::lround((1 - share::lists) * extra.width()) >=
           pixels(controlPlaces[placeIndex("eventList")].width) + gapPixels + report;
}

// The event list at full height from the report's top, under the map's captions and right of
// the map, the slot list reaching over to it; the report and the side panel beside it, the side
// panel down to the event list's foot.
void standBeside(PaneLayout& layout, const LineMoves& moves) {
    QRect& events = layout.controls[placeIndex("eventList")];
    QRect& slots = layout.controls[placeIndex("slotList")];
    QRect& report = layout.controls[placeIndex("reportBox")];
    QRect& panel = layout.controls[placeIndex("sidePanel")];
    QRect& noteOff = layout.controls[placeIndex("noteOffCheck")];
    const int designedEvents = pixels(controlPlaces[placeIndex("eventList")].width);
    const int spare = report.width() - designedEvents - gapPixels - pixels(controlPlaces[placeIndex("reportBox")].width);
    const int width = designedEvents + static_cast<int>(std::lround(besideEventsShare * spare)) + moveOf(moves, besideLine);
    events = QRect(report.left(), report.top(), width, events.bottom() + 1 - report.top());
    slots.setRight(events.left() - gapPixels - 1);
    const int panelLeft = events.right() + 1 + gapPixels;
    report.setLeft(panelLeft);
    panel.setLeft(panelLeft);
    panel.setBottom(events.bottom());
    noteOff.setRight(events.right());
    for (std::size_t n = 0; n < std::size(handlePlaces); ++n) {
        QRect& handle = layout.handles[n];
        const std::string_view name = handlePlaces[n].name;
        if (name == "slotSideSplitter") handle.moveLeft(slots.right() + 1);
        if (name == "reportSplitter") handle.setLeft(panelLeft);
        if (name == "eventsSplitter") handle = QRect();
    }
    layout.besideHandle = QRect(events.right() + 1, events.top(), gapPixels, events.height());
}

LineMoves scaled(const LineMoves& moves, double factor) {
    LineMoves result;
    for (const auto& [line, move] : moves) result[line] = static_cast<int>(std::lround(move * factor));
    return result;
}

}  // namespace

QSize designedAreaSize() { return {clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel}; }

PaneLayout layOutPanes(QSize area, const LineMoves& moves) {
    const QSize extra = (area - designedAreaSize()).expandedTo(QSize(0, 0));
    const Edges edges(extra, moves);
    PaneLayout layout;
    for (const ControlPlace& place : controlPlaces) layout.controls.push_back(edges.place(place));
    for (const HandlePlace& place : handlePlaces) layout.handles.push_back(edges.place(place));
    layout.wide = isWide(extra);
    if (layout.wide) standBeside(layout, moves);
    return layout;
}

namespace {

// Two buttons side by side, right-aligned in a row, each at least as wide as asked, sharing the
// row by their widths where it cannot hold both.
void fitButtonPair(QRect& left, QRect& right, int leftWidth, int rightWidth, int rowLeft, int rowRight) {
    const int gap = std::max(0, right.left() - left.right() - 1);
    int wantLeft = std::max(left.width(), leftWidth), wantRight = std::max(right.width(), rightWidth);
    if (wantLeft == left.width() && wantRight == right.width()) return;
    const int room = rowRight - rowLeft + 1 - gap;
    if (wantLeft + wantRight > room) {
        wantLeft = room * wantLeft / (wantLeft + wantRight);
        wantRight = room - wantLeft;
    }
    const int rightEnd = std::clamp(right.right(), rowLeft + wantLeft + gap + wantRight - 1, rowRight);
    right.setCoords(rightEnd - wantRight + 1, right.top(), rightEnd, right.bottom());
    const int leftEnd = std::max(std::min(left.right(), right.left() - gap - 1), rowLeft + wantLeft - 1);
    left.setCoords(leftEnd - wantLeft + 1, left.top(), leftEnd, left.bottom());
}

}  // namespace

void fitCaptions(PaneLayout& layout, const CaptionRoom& room, QSize mapRoom) {
    const QRect report = layout.controls[placeIndex("reportBox")];
    QRect& map = layout.controls[placeIndex("byteMap")];
    QRect& previous = layout.controls[placeIndex("previousPageButton")];
    // The buttons' row may reach over the map's spare room, right of its cells.
    const int rowLeft = std::min(report.left(), map.left() + mapRoom.width() + gapPixels);
    fitButtonPair(previous, layout.controls[placeIndex("nextPageButton")], room.previousPage, room.nextPage, rowLeft,
                  report.right());
    if (previous.left() <= map.right() + gapPixels) {
        map.setRight(previous.left() - gapPixels - 1);
        layout.handles[handleIndex("listsSplitter")].moveLeft(map.right() + 1);
    }
    QRect& noteOff = layout.controls[placeIndex("noteOffCheck")];
    const QRect& events = layout.controls[placeIndex("eventList")];
    if (noteOff.width() < room.noteOff) noteOff.setWidth(std::min(room.noteOff, events.right() + 1 - noteOff.left()));
    QRect& info = layout.controls[placeIndex("patternInfoList")];
    QRect& arrangement = layout.controls[placeIndex("arrangementList")];
    if (info.height() < room.patternInfo) {
        const int gap = info.top() - arrangement.bottom() - 1;
        // The arrangement keeps a row or two of its own.
        info.setTop(std::max(info.bottom() + 1 - room.patternInfo, arrangement.top() + leastPixels + gap));
        arrangement.setBottom(info.top() - gap - 1);
    }
}

bool keepsMinimums(const PaneLayout& layout, QSize mapRoom) {
    for (std::size_t n = 0; n < std::size(controlPlaces); ++n) {
        const ControlPlace& place = controlPlaces[n];
        const QRect& r = layout.controls[n];
        if (r.width() < std::min(pixels(place.width), leastPixels) || r.height() < std::min(pixels(place.height), leastPixels)) {
            return false;
        }
    }
    const QRect& map = layout.controls[placeIndex("byteMap")];
    return map.width() >= mapRoom.width() && map.height() >= mapRoom.height();
}

LineMoves fittedMoves(QSize area, const LineMoves& moves, QSize mapRoom) {
    if (keepsMinimums(layOutPanes(area, moves), mapRoom)) return moves;
    double fits = 0, fails = 1;
    for (int step = 0; step < 12; ++step) {
        const double middle = (fits + fails) / 2;
        (keepsMinimums(layOutPanes(area, scaled(moves, middle)), mapRoom) ? fits : fails) = middle;
    }
    return scaled(moves, fits);
}

LineMoves withLineMoved(QSize area, const LineMoves& moves, const std::string& line, int wanted, QSize mapRoom) {
    LineMoves tried = moves;
    int fits = moveOf(moves, line), fails = wanted;
    tried[line] = wanted;
    if (keepsMinimums(layOutPanes(area, tried), mapRoom)) return tried;
    while (std::abs(fails - fits) > 1) {
        const int middle = fits + (fails - fits) / 2;
        tried[line] = middle;
        (keepsMinimums(layOutPanes(area, tried), mapRoom) ? fits : fails) = middle;
    }
    tried[line] = fits;
    return tried;
}

}  // namespace son::qt
