/*
 * Converts between Qt colours and Rgb, and picks a Ground from a palette's base and text colours
 * through groundBehind.
 */
#include "app/qt/ground.h"

namespace son::qt {
namespace {

// The alpha channel is dropped.
Rgb rgbOf(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()), static_cast<std::uint8_t>(c.blue())};
}

}  // namespace

Ground groundOf(const QPalette& palette) {
    return groundBehind(rgbOf(palette.color(QPalette::Base)), rgbOf(palette.color(QPalette::Text)));
}

QColor qColour(Rgb c, int alpha) { return {c.red, c.green, c.blue, alpha}; }

}  // namespace son::qt
