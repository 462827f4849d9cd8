// The fixed-pitch font of the views: DejaVu Sans Mono 9 pt, or the system's fixed font where it
// is missing.
#pragma once

#include <QFont>

namespace son::qt {

[[nodiscard]] QFont fixedFont();

}  // namespace son::qt
