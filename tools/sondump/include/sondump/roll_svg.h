// sondump roll: the piano roll's picture as a standalone SVG document, held whole or handed
// over a piece at a time as it is drawn.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "views/piano_roll.h"
#include "views/song_roll.h"

namespace son {

// The largest side of a picture that viewers drawing through cairo (librsvg, GNOME's viewers,
// Inkscape's export) draw at all: a larger roll keeps its coordinates and is shown scaled down to
// it, by its width and height.
inline constexpr double largestSvgSide = 32767;
// The scale the picture of this size is shown at: 1, or less to stay within the largest side.
[[nodiscard]] double shownScale(double width, double height);

// The picture as a standalone SVG document, the legend under it; the song's entries over it.
[[nodiscard]] std::string rollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks = {});
// The same handed over a piece at a time, in order, as it is made.
using SvgSink = std::function<void(std::string_view piece)>;
void writeRollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks, const SvgSink& put);

}  // namespace son
