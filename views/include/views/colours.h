// The colours the views draw in, on the desktop's light ground or its dark one, and how well a
// colour reads on a ground.
#pragma once

#include <array>
#include <cstdint>

namespace son {

// A colour as red, green and blue parts of 0..255.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A view is drawn on a light ground (white down to light grey) or a dark one (black up to dark
// grey), as the desktop's palette has it; the ends of each range are what the colours are
// chosen for.
enum class Ground { light, dark };
inline constexpr std::array<Rgb, 2> lightGrounds = {{{255, 255, 255}, {240, 240, 240}}};
inline constexpr std::array<Rgb, 2> darkGrounds = {{{0, 0, 0}, {56, 56, 56}}};

// The contrast of two colours as the web's accessibility guidelines measure it, from 1 (the same
// lightness) to 21 (black on white); text reads from 4.5 on, a mark behind it from 3.
[[nodiscard]] double contrastRatio(Rgb a, Rgb b);
inline constexpr double textContrast = 4.5;
inline constexpr double markContrast = 3;

// The ground a palette's base colour and text colour make: dark where the text is the lighter.
[[nodiscard]] Ground groundBehind(Rgb base, Rgb text);

// The colours the views draw in besides the bytes' own: secondary text (a row's offset), an
// error's and a warning's words, and the grounds of the chosen bytes, the search's hits, the
// differences and the entry that sounds.
struct ViewShades {
    Rgb quietText;
    Rgb errorText;
    Rgb warningText;
    Rgb mark;
    Rgb hit;
    Rgb difference;
    Rgb playing;
};
inline constexpr ViewShades lightShades{{104, 104, 104}, {176, 0, 32},    {138, 88, 0},    {255, 226, 140},
                                        {200, 228, 255}, {255, 208, 214}, {255, 224, 224}};
inline constexpr ViewShades darkShades{{168, 168, 168}, {255, 128, 128}, {240, 190, 80}, {92, 74, 16},
                                       {28, 58, 96},    {96, 30, 44},    {92, 30, 30}};
[[nodiscard]] constexpr const ViewShades& shadesOn(Ground ground) { return ground == Ground::dark ? darkShades : lightShades; }

}  // namespace son
