// The ground the views draw on, from the desktop's palette, and the views' colours as Qt takes
// them.
#pragma once

#include <QColor>
#include <QPalette>

#include "views/colours.h"

namespace son::qt {

[[nodiscard]] Ground groundOf(const QPalette& palette);
[[nodiscard]] QColor qColour(Rgb c, int alpha = 255);

}  // namespace son::qt
