// Where each control of the window stands, in twips (15 to a logical pixel at 96 dots per
// inch, so Qt's own scaling handles high-density screens), which font it uses, and which of the
// form's controls it shows.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

#include "app/song_form.h"
#include "views/arrangement_row.h"
#include "views/event_list.h"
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
    // The words over the rows' columns, if any.
    std::string_view heading{};
};
using Binding = std::variant<std::monostate, LabelOf, TextOf, ButtonOf, ListOf>;

// How a control takes its share of the room a window larger than designed has: the fraction of the
// extra width each of its left and right edges moves right by, and of the extra height its top
// and bottom edges move down by. Two controls side by side stand on one share where they meet,
// so they never do.
struct Growth {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct ControlPlace {
    const char* name;
    int left, top, width, height;
    FontKind font;
    Growth growth{};
    Binding binding{};
};

// The lines between the panes, named by where they stand.
namespace share {
inline constexpr double chooser = 0.15;     // the chooser and the arrangement | the map and the slots
inline constexpr double lists = 0.45;       // the map and the slots | the report, side panel and events
inline constexpr double folders = 0.25;     // the folder list | the file list
inline constexpr double arrangement = 0.5;  // the file list | the arrangement
inline constexpr double report = 0.1;       // the report | the side panel
inline constexpr double panes = 0.2;        // the map and the side panel | the slots and the events
}  // namespace share

// Every control of the window, where it stands and what it shows, in focus order; the labels,
// which never take the focus, last. A control of a kind above is declared in the form and
// bound here, and nowhere else.
inline constexpr ControlPlace controlPlaces[] = {
    // The chooser and the arrangement; the lists share the height.
    {"driveList", 120, 120, 2295, 315, FontKind::standard, {0, 0, share::chooser, 0}},
    {"folderList", 120, 600, 2295, 2115, FontKind::standard, {0, 0, share::chooser, share::folders}},
    {"fileList", 120, 2880, 2295, 3795, FontKind::standard, {0, share::folders, share::chooser, share::arrangement}},
    // The map keeps its cells, with room around them.
    {"byteMap", 2520, 480, 7815, 3855, FontKind::fixed, {share::chooser, 0, share::lists, share::panes}},
    {"nextPageButton", 12600, 480, 1575, 375, FontKind::standard, {1, 0, 1, 0}, ButtonOf{&SongForm::nextPageButton}},
    {"previousPageButton", 10560, 480, 1695, 375, FontKind::standard, {1, 0, 1, 0}, ButtonOf{&SongForm::previousPageButton}},
    {"reportBox", 10440, 960, 4455, 1455, FontKind::fixed, {share::lists, 0, 1, share::report},
     TextOf{&SongForm::reportBox, LineEnds::crlf}},
    {"arrangementList", 120, 6720, 3375, 2985, FontKind::fixed, {0, share::arrangement, share::chooser, 1},
     ListOf{.list = &SongForm::arrangementList,
            .record = &SongForm::entryRecord,
            .showRecord = &SongForm::showEntryRecord,
            .heading = arrangeHeading}},
    {"slotList", 3600, 5280, 5895, 4335, FontKind::fixed, {share::chooser, share::panes, share::lists, 1},
     ListOf{&SongForm::slotList, &SongForm::slotRecord, &SongForm::showSlotRecord}},
    {"eventList", 9600, 4440, 5415, 4785, FontKind::fixed, {share::lists, share::panes, 1, 1},
     ListOf{.list = &SongForm::eventList,
            .record = &SongForm::eventRecord,
            .showRecord = &SongForm::showEventRecord,
            .hint = &SongForm::eventListHint,
            .rowNote = &SongForm::eventRowNote,
            .heading = eventHeading}},
    {"patternInfoList", 120, 9720, 3375, 450, FontKind::standard, {0, 1, share::chooser, 1}, ListOf{&SongForm::patternInfoList}},
    {"patternNameBox", 5160, 4680, 1215, 285, FontKind::fixed, {share::chooser, share::panes, share::chooser, share::panes},
     TextOf{&SongForm::patternNameBox, LineEnds::none}},
    {"patternNumberBox", 6480, 4680, 495, 285, FontKind::fixed, {share::chooser, share::panes, share::chooser, share::panes},
     TextOf{&SongForm::patternNumberBox, LineEnds::none}},
    {"noteOffCheck", 10680, 9360, 2055, 255, FontKind::standard, {share::lists, 1, 1, 1}},
    {"sidePanel", 10440, 2520, 4455, 1695, FontKind::standard, {share::lists, share::report, 1, share::panes}},
    {"songPathLabel", 2520, 0, 7335, 375, FontKind::fixed, {share::chooser, 0, share::lists, 0},
     LabelOf{&SongForm::songPathLabel, true, true}},
    // The map's captions share the strip over the right-hand panes by what their words need.
    {"textCaptionLabel", 11040, 0, 255, 375, FontKind::fixed, {0.58, 0, 0.75, 0}, LabelOf{&SongForm::textCaptionLabel, true}},
    {"pageCaptionLabel", 11400, 0, 495, 375, FontKind::standard, {0.75, 0, 0.95, 0},
     LabelOf{&SongForm::pageCaptionLabel, false}},
    {"startCaptionLabel", 12240, 0, 2655, 375, FontKind::standard, {0.95, 0, 1, 0},
     LabelOf{&SongForm::startCaptionLabel, false}},
    {"channelCaptionLabel", 10440, 0, 495, 375, FontKind::fixed, {share::lists, 0, 0.58, 0},
     LabelOf{&SongForm::channelCaptionLabel, true}},
    {"columnCaptionLabel", 3600, 5040, 5895, 255, FontKind::fixed, {share::chooser, share::panes, share::lists, share::panes},
     LabelOf{&SongForm::columnCaptionLabel, false}},
    {"patternTitle", 3600, 4680, 1455, 285, FontKind::standard, {share::chooser, share::panes, share::chooser, share::panes}},
};

// The index of a place named in the code: a name no place has does not compile.
template <class Place, std::size_t count>
consteval std::size_t indexByName(const Place (&places)[count], std::string_view name) {
    for (std::size_t k = 0; k < count; ++k) {
        if (std::string_view(places[k].name) == name) return k;
    }
    throw "no place has this name";
}
consteval std::size_t placeIndex(std::string_view name) { return indexByName(controlPlaces, name); }

enum class Axis { across, down };

// A line between panes that the user moves with a splitter: the edges that stand on its share
// move with it, and the edges between two such lines (or a line and the window's edge) move in
// proportion. Its key names it in the settings.
struct SplitLine {
    const char* key;
    Axis axis;
    double share;
};

inline constexpr SplitLine splitLines[] = {
    {"chooser", Axis::across, share::chooser}, {"lists", Axis::across, share::lists},
    {"folders", Axis::down, share::folders},   {"arrangement", Axis::down, share::arrangement},
    {"report", Axis::down, share::report},     {"panes", Axis::down, share::panes},
};

// A window wide enough stands the event list at its full height beside the report and the side
// panel; the splitter between them moves this line, which no share holds.
inline constexpr const char* besideLine = "beside";

// A splitter's handle fills a gap between panes along its line; where a line crosses gaps that
// do not meet, it has a handle in each.
struct HandlePlace {
    const char* name;
    const char* line;
    int left, top, width, height;
    Growth growth;
};

inline constexpr HandlePlace handlePlaces[] = {
    {"chooserSplitter", "chooser", 2415, 120, 105, 6555, {share::chooser, 0, share::chooser, share::arrangement}},
    {"arrangementSideSplitter", "chooser", 3495, 6720, 105, 2985, {share::chooser, share::arrangement, share::chooser, 1}},
    {"listsSplitter", "lists", 10335, 480, 105, 3855, {share::lists, 0, share::lists, share::panes}},
    {"slotSideSplitter", "lists", 9495, 5280, 105, 4335, {share::lists, share::panes, share::lists, 1}},
    {"foldersSplitter", "folders", 120, 2715, 2295, 165, {0, share::folders, share::chooser, share::folders}},
    {"arrangementSplitter", "arrangement", 120, 6675, 2295, 45, {0, share::arrangement, share::chooser, share::arrangement}},
    {"reportSplitter", "report", 10440, 2415, 4455, 105, {share::lists, share::report, 1, share::report}},
    {"panesSplitter", "panes", 2520, 4335, 6975, 345, {share::chooser, share::panes, share::lists, share::panes}},
    {"eventsSplitter", "panes", 10440, 4215, 4455, 225, {share::lists, share::panes, 1, share::panes}},
};

consteval std::size_t handleIndex(std::string_view name) { return indexByName(handlePlaces, name); }

}  // namespace son::qt
