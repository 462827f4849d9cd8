/*
 * Records each printed character as a cell; only print and clear count as changes, while moving
 * the position or setting the colour does not.
 */
#include "toolkit/drawing_surface.h"

namespace son::tk {

void DrawingSurface::clear() {
    cells_.clear();
    x_ = 0;
    column_ = 0;
    y_ = 0;
    changed();
}

void DrawingSurface::print(const std::string& text) {
    for (const char ch : text) cells_.push_back({ch, foreColor_, x_, column_++, y_});
    changed();
}

void DrawingSurface::setCurrentX(int points) {
    x_ = points;
    column_ = 0;
}

}  // namespace son::tk
