// Where each control of the window stands, in twips (15 to a logical pixel at 96 dots per
// inch, so Qt's own scaling handles high-density screens), and which font it uses.
#pragma once

namespace son::qt {

inline constexpr int twipsPerPixel = 15;
inline constexpr int twipsPerPoint = 20;
inline constexpr int clientWidthTwips = 15015;
inline constexpr int clientHeightTwips = 10305;

enum class FontKind { standard, fixed };

struct ControlPlace {
    const char* name;
    int left, top, width, height;
    FontKind font;
};

// In focus order; the labels, which never take the focus, last.
inline constexpr ControlPlace controlPlaces[] = {
    {"Drive1", 120, 120, 2295, 315, FontKind::standard},
    {"Dir1", 120, 600, 2295, 2115, FontKind::standard},
    {"File1", 120, 2880, 2295, 3795, FontKind::standard},
    {"Picture1", 2520, 480, 7815, 3855, FontKind::fixed},
    {"Command1", 12600, 480, 1575, 375, FontKind::standard},
    {"Command2", 10560, 480, 1695, 375, FontKind::standard},
    {"Text1", 10440, 960, 4455, 1455, FontKind::fixed},
    {"List1", 120, 6720, 3375, 2985, FontKind::fixed},
    {"List2", 3600, 5280, 5895, 4335, FontKind::fixed},
    {"List3", 9600, 4440, 5415, 4785, FontKind::fixed},
    {"List4", 120, 9720, 3375, 450, FontKind::standard},
    {"Text2", 5160, 4680, 1215, 285, FontKind::fixed},
    {"Text3", 6480, 4680, 495, 285, FontKind::fixed},
    {"Check1", 10680, 9360, 2055, 255, FontKind::standard},
    {"WebBrowser1", 10440, 2520, 4455, 1695, FontKind::standard},
    {"Label1", 2520, 0, 7335, 375, FontKind::fixed},
    {"Label2", 11040, 0, 255, 375, FontKind::fixed},
    {"Label3", 11400, 0, 495, 375, FontKind::standard},
    {"Label4", 12240, 0, 2655, 375, FontKind::standard},
    {"Label5", 10440, 0, 495, 375, FontKind::fixed},
    {"Label6", 3600, 5040, 5895, 255, FontKind::fixed},
};

// The fixed-pitch font: every character the same width, so the views' columns line up.
inline constexpr const char* fixedFamily = "DejaVu Sans Mono";
inline constexpr int fixedPointSize = 9;

}  // namespace son::qt
