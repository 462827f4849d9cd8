// What the settings file says of the window's geometry, checked before it is used: the file is
// anyone's to edit, and a size of two billion pixels would be laid out as asked.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

#include "app/qt/pane_layout.h"

namespace son::qt {

// The window's frame as the settings remember it, fitted to the screen's available room: a size
// larger than the room shrinks to it; a size that makes no sense (empty, negative) or a place off
// the room is none, and the window keeps what it has.
struct RememberedGeometry {
    std::optional<QPoint> position;
    std::optional<QSize> size;
};
[[nodiscard]] RememberedGeometry fittedGeometry(QPoint position, QSize size, QRect available);

// The splitters' moves the settings name, for the known lines only and no farther than the
// screen reaches.
[[nodiscard]] LineMoves rememberedMoves(const LineMoves& saved, QSize screen);

}  // namespace son::qt
