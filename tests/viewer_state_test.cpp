// What the viewer chose, and what every view shows of it: each change of state (an entry, a slot,
// an event chosen, a page turned, a search, a comparison, a load, a reload, a file opened as
// bytes) on the headless form, then the state's values and every list, box, map and mark
// agreeing with them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

constexpr int tune = layout::fixedTrackCount;
constexpr int bass = tune + 1;
constexpr int none = ViewerState::none;

// Entry 1 plays pattern 1: Tune in slot 1, Bass in slot 4. Entry 2 plays pattern 2: Bass in
// slot 1.
Song twoPatternSong() {
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}),
                               {note(barOne, 60), noteOff(barOne + 40, 60), note(barOne + 96, 62), endMarker()}},
                   LoadedTrack{trackHeader({.name = "Bass"}), {note(barOne, 36), noteOff(barOne + 96, 36), endMarker()}}};
    song.patternNames[2] = "Chorus";
    song.arrangement.push_back(arrangeEntry({.pattern = 2}));
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.slots[1][3] = loadedTrackOffset(song, 1);
    song.slots[2][0] = loadedTrackOffset(song, 1);
    return song;
}

struct Fixture {
    test::TempFolder folder;
    test::Viewer viewer;
    std::string path;
    SongForm& form() { return viewer.form; }
    // The first byte of an event of Tune's (1..4).
    std::int64_t tuneEvent(int event) const {
        return viewer.form.song()->fields().eventRange(tune, event)->first;
    }
};

struct Expected {
    int entry = 1;
    int slot = none;
    std::optional<int> track = none;  // none where the test does not say
    int eventRow = none;
    std::optional<std::size_t> eventRows = 0;  // none where the test does not say
    // The slots of the tracks the roll shows.
    std::vector<int> rollSlots = {1, 4};
    std::optional<std::int64_t> page{};
    std::optional<std::int64_t> marked{};  // the first byte of the map's mark
    std::string status{};  // a part of the status line
};

struct StateCase {
    const char* name;
    std::function<void(Fixture&)> steps;
    Expected expected;
};

// The map a load shows is page 0, whichever page its start lies on.
constexpr std::int64_t loadedMap = 0;
std::int64_t pageHolding(std::int64_t position) { return (position - 1) / 1024 + 1; }

const StateCase stateCases[] = {
    {"TheLoadChoosesEntryOne", [](Fixture&) {}, {.page = loadedMap}},
    {"ASlotListsItsTrack", [](Fixture& f) { f.form().slotList.click(0); },
     {.slot = 0, .track = tune, .eventRows = 4, .rollSlots = {1}}},
    {"ASlotOfAnotherTrack", [](Fixture& f) { f.form().slotList.click(3); },
     {.slot = 3, .track = bass, .eventRows = 3, .rollSlots = {4}}},
    {"AnEmptySlot", [](Fixture& f) { f.form().slotList.click(2); },
     {.slot = 2, .track = std::nullopt, .eventRows = std::nullopt, .rollSlots = {}, .status = "slot 3 plays no track of this song"}},
    {"AnEventRow",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().eventList.click(1);
     },
     {.slot = 0, .track = tune, .eventRow = 1, .eventRows = 4, .rollSlots = {1}}},
    {"NoteOffsHiddenListTheTrackAgain",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().eventList.click(1);
         f.form().noteOffCheck.click();
     },
     {.slot = 0, .track = tune, .eventRows = 3, .rollSlots = {1}}},
    {"AnotherEntryForgetsTheSlot",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().arrangementList.click(2);
     },
     {.entry = 2, .rollSlots = {1}}},
    {"TheNextPage", [](Fixture& f) { f.form().nextPageButton.click(); },
     {.page = pageHolding(layout::textBlockPos(2)) + 1}},
    {"GoingToAPage", [](Fixture& f) { f.form().goTo("p3"); }, {.page = 3}},
    {"GoingToAPosition", [](Fixture& f) { f.form().goTo("100"); }, {.page = 1, .marked = 100}},
    {"AnEventRowsRecord",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().showEventRecord(2);
     },
     {.slot = 0, .track = tune, .eventRows = 4, .rollSlots = {1}, .status = "bytes "}},
    {"ABytesRowIsChosen",
     [](Fixture& f) {
         f.form().slotList.click(3);  // another slot first: the byte's slot is chosen anew
         f.form().showRowOf(f.tuneEvent(3) + 1);
     },
     {.slot = 0, .track = tune, .eventRow = 2, .eventRows = 4, .rollSlots = {1}}},
    {"ABytesTrackNotInThePattern",
     [](Fixture& f) {
         const std::int64_t at = f.tuneEvent(3);
         f.form().arrangementList.click(2);
         f.form().showRowOf(at);
     },
     {.entry = 2, .rollSlots = {1}, .status = "no slot of the shown pattern plays track 17"}},
    {"FindingATrackName", [](Fixture& f) { f.form().find("bass"); },
     {.slot = 3, .track = bass, .eventRows = 3, .rollSlots = {4}, .status = "1 of 2, slot 4 of arrangement row 1"}},
    {"FindingTheNextPlace",
     [](Fixture& f) {
         f.form().find("bass");
         f.form().findNext();
     },
     {.entry = 2, .slot = 0, .track = bass, .eventRows = 3, .rollSlots = {1}, .status = "2 of 2"}},
    {"FindingInTheListedEvents",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().find("NoteOff");
     },
     {.slot = 0, .track = tune, .eventRow = 1, .eventRows = 4, .rollSlots = {1}, .status = "event row 2"}},
    {"FindingInTheBytes", [](Fixture& f) { f.form().findInBytes("Chorus", false); },
     {.status = "\"Chorus\": 1 of 1"}},
    {"ComparingAndGoingToADifference",
     [](Fixture& f) {
         Song other = twoPatternSong();
         other.patternNames[2] = "Coda";
         f.form().compareWith(f.folder.write("OTHER.SON", write(other)));
         f.form().nextDifference();
     },
     {.status = "1 of 1: "}},
    {"AnotherSongStartsAfresh",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().noteOffCheck.click();
         f.form().findInBytes("Chorus", false);
         f.form().openSong(f.folder.write("SECOND.SON", write(twoPatternSong())));
     },
     {}},
    {"AReloadStartsAfresh",
     [](Fixture& f) {
         f.form().slotList.click(0);
         f.form().goTo("p2");
         std::filesystem::last_write_time(f.path, std::filesystem::last_write_time(f.path) - std::chrono::hours(1));
         f.form().checkSongOnDisk();
         f.form().reloadButton.click();
     },
     {.page = loadedMap}},
};

class StateChangeTest : public testing::TestWithParam<StateCase> {};

// Every view agrees with the state: the lists' selections are the chosen rows, the event list
// lists the chosen track, the pattern boxes show the chosen entry's pattern, the roll its slots,
// the map starts where the state says.
void expectViewsFollow(const SongForm& form) {
    const ViewerState& state = form.state();
    EXPECT_EQ(form.arrangementList.listIndex(), state.entry);
    EXPECT_EQ(form.slotList.listIndex(), state.slot);
    EXPECT_EQ(form.eventList.listIndex(), state.eventRow);
    EXPECT_EQ(static_cast<std::size_t>(form.eventList.listCount()), state.listedEvents.size());
    EXPECT_EQ(form.noteOffCheck.value() == 1, state.noteOffs);
    EXPECT_EQ(form.byteMap.content().start(), state.mapStart);
    if (form.song() != nullptr && state.entry >= 0) {
        EXPECT_EQ(form.patternNumberBox.text(), std::to_string(patternOf(form.song()->tables(), state.entry)));
    }
    EXPECT_EQ(form.rollMark.content().track, state.eventRow >= 0 ? state.track : -1);
}

TEST_P(StateChangeTest, EveryViewShowsTheStateItLeaves) {
    Fixture f;
    f.path = f.folder.write("SONG.SON", write(twoPatternSong()));
    f.form().openSong(f.path);
    ASSERT_TRUE(f.viewer.refusals.empty());
    GetParam().steps(f);

    const Expected& want = GetParam().expected;
    const ViewerState& state = f.form().state();
    EXPECT_EQ(state.entry, want.entry);
    EXPECT_EQ(state.slot, want.slot);
    if (want.track) {
        EXPECT_EQ(state.track, *want.track);
    }
    EXPECT_EQ(state.eventRow, want.eventRow);
    if (want.eventRows) {
        EXPECT_EQ(state.listedEvents.size(), *want.eventRows);
    }
    std::vector<int> rollSlots;
    for (const roll::ShownTrack& t : f.form().pianoRoll.content().tracks) rollSlots.push_back(t.slot);
    EXPECT_EQ(rollSlots, want.rollSlots);
    if (want.page) {
        EXPECT_EQ(state.page, *want.page);
    }
    if (want.marked) {
        ASSERT_TRUE(f.form().byteMark.marked());
        EXPECT_EQ(f.form().byteMark.first(), *want.marked);
    }
    EXPECT_NE(f.form().statusLine.text().find(want.status), std::string::npos) << f.form().statusLine.text();
    expectViewsFollow(f.form());
}

INSTANTIATE_TEST_SUITE_P(Changes, StateChangeTest, testing::ValuesIn(stateCases),
                         [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// What a new file keeps of the state: how events are listed and a search of the views; its
// searches in the bytes, its comparison, its mark and its choices go.
TEST(ViewerState, ANewFileKeepsOnlyWhatCarriesOver) {
    Fixture f;
    f.form().openSong(f.folder.write("SONG.SON", write(twoPatternSong())));
    f.form().noteOffCheck.click();
    f.form().compareWith(f.folder.write("SMALL.SON", write(test::smallSong())));
    f.form().findInBytes("Chorus", false);
    ASSERT_FALSE(f.form().state().hits.empty());
    f.form().find("bass");
    f.form().openSong(f.folder.write("SECOND.SON", write(twoPatternSong())));
    const ViewerState& state = f.form().state();
    EXPECT_FALSE(state.noteOffs);
    EXPECT_TRUE(state.hits.empty());
    EXPECT_TRUE(state.differences.empty());
    EXPECT_TRUE(f.form().differenceList.rows().empty());
    EXPECT_EQ(state.marked, RecordList::none);
    EXPECT_FALSE(f.form().byteMark.marked());
    // The search of the views goes on in the new song, from the place found last.
    f.form().findNext();
    EXPECT_NE(f.form().statusLine.text().find("2 of 2"), std::string::npos) << f.form().statusLine.text();
    EXPECT_EQ(state.entry, 2);
    EXPECT_EQ(state.slot, 0);
}

// A file opened as its bytes chooses nothing in a song: the lists are empty, the map shows its
// first page, and a click on a list that has no rows changes nothing.
TEST(ViewerState, AFileShownAsBytesHasNothingChosen) {
    Fixture f;
    f.form().openSong(f.folder.write("SONG.SON", write(twoPatternSong())));
    f.form().slotList.click(0);
    f.form().openBytes(f.folder.write("TEXT.SON", Bytes{'h', 'e', 'l', 'l', 'o'}));
    ASSERT_NE(f.form().shown(), nullptr);
    EXPECT_EQ(f.form().song(), nullptr);
    const ViewerState& state = f.form().state();
    EXPECT_EQ(state.entry, none);
    EXPECT_EQ(state.slot, none);
    EXPECT_EQ(state.track, none);
    f.form().chooseEntry(1);
    f.form().chooseSlot(0);
    EXPECT_EQ(state.entry, none);
    EXPECT_EQ(state.slot, none);
    expectViewsFollow(f.form());
}

// The program's choice shows in a list without running its handler: showing a found slot does
// not go through the arrangement list's handler, which would forget the slot again.
TEST(ViewerState, AFoundSlotStaysChosen) {
    Fixture f;
    f.form().openSong(f.folder.write("SONG.SON", write(twoPatternSong())));
    int entryClicks = 0;
    f.form().arrangementList.onClick = [&](int) { ++entryClicks; };
    f.form().find("bass");
    f.form().findNext();
    EXPECT_EQ(entryClicks, 0);
    EXPECT_EQ(f.form().state().entry, 2);
    EXPECT_EQ(f.form().state().slot, 0);
}

// The chooser follows a load: it shows the song's folder and selects its name, whether the song
// loads or is refused; a name chosen in the file list is what loads a song.
TEST(ViewerState, TheChooserFollowsALoad) {
    Fixture f;
    const std::string song = f.folder.write("SONG.SON", write(twoPatternSong()));
    const std::string broken = f.folder.write("BROKEN.SON", Bytes{1, 2, 3});
    int fileClicks = 0;
    const tk::Handler load = f.form().fileList.onClick;
    f.form().fileList.onClick = [&] {
        ++fileClicks;
        load();
    };
    f.form().openSong(song);
    EXPECT_EQ(fileClicks, 0);
    EXPECT_EQ(f.form().folderList.path(), f.folder.path());
    EXPECT_EQ(f.form().fileList.fileName(), "SONG.SON");
    EXPECT_EQ(f.form().fileList.loadedName(), "SONG.SON");
    f.form().openSong(broken);
    EXPECT_EQ(f.form().fileList.fileName(), "BROKEN.SON");
    EXPECT_TRUE(f.form().fileList.refused("BROKEN.SON"));
    EXPECT_EQ(f.form().song()->path(), song);
    f.form().fileList.setFileName("SONG.SON");
    EXPECT_EQ(fileClicks, 1);
    EXPECT_EQ(f.form().state().entry, 1);
}

}  // namespace
}  // namespace son
