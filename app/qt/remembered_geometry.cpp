/*
 * Fits a remembered window position and size to the screen's free room. It keeps only those saved
 * split-line moves that belong to a known line and whose distance fits the screen.
 */
#include "app/qt/remembered_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "app/qt/window_layout.h"

namespace son::qt {

RememberedGeometry fittedGeometry(QPoint position, QSize size, QRect available) {
    RememberedGeometry fitted;
    if (size.width() > 0 && size.height() > 0) fitted.size = size.boundedTo(available.size());
    // A position off the free room is dropped. One inside it is pulled back so the frame fits:
    // with free room 0 to 1919 wide, a frame 800 wide and a saved x of 1500, x becomes min(1500,
    // 1920 - 800) = 1120.
    if (available.contains(position)) {
        // Moved in as far as the fitted frame needs to lie whole in the room.
        const QSize frame = fitted.size.value_or(QSize(0, 0));
        fitted.position = QPoint(std::min(position.x(), available.right() + 1 - frame.width()),
                                 std::min(position.y(), available.bottom() + 1 - frame.height()));
    }
    return fitted;
}

LineMoves rememberedMoves(const LineMoves& saved, QSize screen) {
    const int reach = std::max(screen.width(), screen.height());
    LineMoves kept;
    for (const SplitLine& line : splitLines) {
        const auto found = saved.find(line.key);
        if (found != saved.end() && std::abs(static_cast<long long>(found->second)) <= reach) kept.insert(*found);
    }
    return kept;
}

}  // namespace son::qt
