// Where each control of the window stands, in twips (15 to a logical pixel at 96 dots per
// inch, so Qt's own scaling handles high-density screens), which font it uses, and which of the
// form's controls it shows.
#pragma once

#include <optional>
#include <variant>

#include "app/song_form.h"
#include "views/shown_text.h"

namespace son::qt {

inline constexpr int twipsPerPixel = 15;
inline constexpr int twipsPerPoint = 20;
inline constexpr int clientWidthTwips = 15015;
inline constexpr int clientHeightTwips = 10305;

enum class FontKind { standard, fixed };

// What a widget shows of the form, one kind of control each; none for the widgets the window
// builds and binds itself (the chooser's lists, the map, the switch, the side panel).
// A caption: the song's bytes as display text, or a file's path as a name.
struct LabelOf {
    tk::Label SongForm::*label;
    bool framed;
    bool showsPath = false;
};
// A text box of lines (CR LF), or of one line.
struct TextOf {
    tk::TextBox SongForm::*box;
    LineEnds lineEnds;
};
struct ButtonOf {
    tk::PushButton SongForm::*button;
};
// A list; a linked one also names the record a row shows and the handler that shows it, and
// one may say in a line what it waits for while it is empty.
struct ListOf {
    tk::ListBox SongForm::*list;
    std::optional<FileRange> (SongForm::*record)(int) const = nullptr;
    void (SongForm::*showRecord)(int) = nullptr;
    tk::Label SongForm::*hint = nullptr;
    // What a row is beyond its text, shown as its style and its tooltip.
    std::string (SongForm::*rowNote)(int) const = nullptr;
};
using Binding = std::variant<std::monostate, LabelOf, TextOf, ButtonOf, ListOf>;

// How a control takes its share of the room a window larger than designed has: fractions of the
// extra width for its left edge and its width, of the extra height for its top and its height.
// Two controls side by side never meet: the one on the right moves at least as far as the
// other's right edge (and the same downwards).
struct Growth {
    double left = 0, top = 0, width = 0, height = 0;
};

struct ControlPlace {
    const char* name;
    int left, top, width, height;
    FontKind font;
    Growth growth{};
    Binding binding{};
};

// Every control of the window, where it stands and what it shows, in focus order; the labels,
// which never take the focus, last. A control of a kind above is declared in the form and
// bound here, and nowhere else.
inline constexpr ControlPlace controlPlaces[] = {
    // The chooser and the arrangement: a fifth of the width; the lists share the height.
    {"driveList", 120, 120, 2295, 315, FontKind::standard, {0, 0, 0.2, 0}},
    {"folderList", 120, 600, 2295, 2115, FontKind::standard, {0, 0, 0.2, 0.25}},
    {"fileList", 120, 2880, 2295, 3795, FontKind::standard, {0, 0.25, 0.2, 0.25}},
    // The map keeps its cells, with room around them.
    {"byteMap", 2520, 480, 7815, 3855, FontKind::fixed, {0.2, 0, 0.4, 0.2}},
    {"nextPageButton", 12600, 480, 1575, 375, FontKind::standard, {1, 0, 0, 0}, ButtonOf{&SongForm::nextPageButton}},
    {"previousPageButton", 10560, 480, 1695, 375, FontKind::standard, {1, 0, 0, 0},
     ButtonOf{&SongForm::previousPageButton}},
    {"reportBox", 10440, 960, 4455, 1455, FontKind::fixed, {0.6, 0, 0.4, 0.1}, TextOf{&SongForm::reportBox, LineEnds::crlf}},
    {"arrangementList", 120, 6720, 3375, 2985, FontKind::fixed, {0, 0.5, 0.2, 0.5},
     ListOf{&SongForm::arrangementList, &SongForm::entryRecord, &SongForm::showEntryRecord}},
    {"slotList", 3600, 5280, 5895, 4335, FontKind::fixed, {0.2, 0.25, 0.4, 0.75},
     ListOf{&SongForm::slotList, &SongForm::slotRecord, &SongForm::showSlotRecord}},
    {"eventList", 9600, 4440, 5415, 4785, FontKind::fixed, {0.6, 0.2, 0.4, 0.8},
     ListOf{&SongForm::eventList, &SongForm::eventRecord, &SongForm::showEventRecord, &SongForm::eventListHint,
            &SongForm::eventRowNote}},
    {"patternInfoList", 120, 9720, 3375, 450, FontKind::standard, {0, 1, 0.2, 0}, ListOf{&SongForm::patternInfoList}},
    {"patternNameBox", 5160, 4680, 1215, 285, FontKind::fixed, {0.2, 0.25, 0, 0},
     TextOf{&SongForm::patternNameBox, LineEnds::none}},
    {"patternNumberBox", 6480, 4680, 495, 285, FontKind::fixed, {0.2, 0.25, 0, 0},
     TextOf{&SongForm::patternNumberBox, LineEnds::none}},
    {"noteOffCheck", 10680, 9360, 2055, 255, FontKind::standard, {0.6, 1, 0, 0}},
    {"sidePanel", 10440, 2520, 4455, 1695, FontKind::standard, {0.6, 0.1, 0.4, 0.1}},
    {"songPathLabel", 2520, 0, 7335, 375, FontKind::fixed, {0.2, 0, 0.4, 0}, LabelOf{&SongForm::songPathLabel, true, true}},
    {"textCaptionLabel", 11040, 0, 255, 375, FontKind::fixed, {0.7, 0, 0.1, 0}, LabelOf{&SongForm::textCaptionLabel, true}},
    {"pageCaptionLabel", 11400, 0, 495, 375, FontKind::standard, {0.8, 0, 0.1, 0},
     LabelOf{&SongForm::pageCaptionLabel, false}},
    {"startCaptionLabel", 12240, 0, 2655, 375, FontKind::standard, {0.9, 0, 0.1, 0},
     LabelOf{&SongForm::startCaptionLabel, false}},
    {"channelCaptionLabel", 10440, 0, 495, 375, FontKind::fixed, {0.6, 0, 0.1, 0},
     LabelOf{&SongForm::channelCaptionLabel, true}},
    {"columnCaptionLabel", 3600, 5040, 5895, 255, FontKind::fixed, {0.2, 0.25, 0.4, 0},
     LabelOf{&SongForm::columnCaptionLabel, false}},
};

}  // namespace son::qt
