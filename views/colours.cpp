/*
 * Computes the relative luminance of sRGB colours, and from it the contrast ratio of two colours
 * and which ground a text colour needs.
 */
#include "views/colours.h"

#include <algorithm>
#include <cmath>

namespace son {
namespace {

double linear(std::uint8_t part) {
    const double c = part / 255.0;
    // Each channel is linearized before it is weighted.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) { return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue); }

}  // namespace

double contrastRatio(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text brighter than its base is placed on the dark ground.
Ground groundBehind(Rgb base, Rgb text) { return luminance(text) > luminance(base) ? Ground::dark : Ground::light; }

}  // namespace son
