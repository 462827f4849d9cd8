// The fixed-pitch font of the views, every character the same width so that the columns line
// up: DejaVu Sans Mono, or the system's fixed font where it is missing. The designed size is
// 9 points; zooming takes it from 6 to 24.
#pragma once

#include <QFont>

namespace son::qt {

inline constexpr const char* fixedFamily = "DejaVu Sans Mono";
inline constexpr int fixedPointSize = 9;
inline constexpr int smallestPointSize = 6;
inline constexpr int largestPointSize = 24;

[[nodiscard]] QFont fixedFont(int pointSize = fixedPointSize);

}  // namespace son::qt
