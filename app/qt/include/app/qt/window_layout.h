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
    {"driveList", 120, 120, 2295, 315, FontKind::standard},
    {"folderList", 120, 600, 2295, 2115, FontKind::standard},
    {"fileList", 120, 2880, 2295, 3795, FontKind::standard},
    {"byteMap", 2520, 480, 7815, 3855, FontKind::fixed},
    {"nextPageButton", 12600, 480, 1575, 375, FontKind::standard},
    {"previousPageButton", 10560, 480, 1695, 375, FontKind::standard},
    {"reportBox", 10440, 960, 4455, 1455, FontKind::fixed},
    {"arrangementList", 120, 6720, 3375, 2985, FontKind::fixed},
    {"slotList", 3600, 5280, 5895, 4335, FontKind::fixed},
    {"eventList", 9600, 4440, 5415, 4785, FontKind::fixed},
    {"patternInfoList", 120, 9720, 3375, 450, FontKind::standard},
    {"patternNameBox", 5160, 4680, 1215, 285, FontKind::fixed},
    {"patternNumberBox", 6480, 4680, 495, 285, FontKind::fixed},
    {"noteOffCheck", 10680, 9360, 2055, 255, FontKind::standard},
    {"helpBrowser", 10440, 2520, 4455, 1695, FontKind::standard},
    {"songPathLabel", 2520, 0, 7335, 375, FontKind::fixed},
    {"textCaptionLabel", 11040, 0, 255, 375, FontKind::fixed},
    {"pageCaptionLabel", 11400, 0, 495, 375, FontKind::standard},
    {"startCaptionLabel", 12240, 0, 2655, 375, FontKind::standard},
    {"channelCaptionLabel", 10440, 0, 495, 375, FontKind::fixed},
    {"columnCaptionLabel", 3600, 5040, 5895, 255, FontKind::fixed},
};

// The fixed-pitch font: every character the same width, so the views' columns line up.
inline constexpr const char* fixedFamily = "DejaVu Sans Mono";
inline constexpr int fixedPointSize = 9;

}  // namespace son::qt
