// The event list of a track, the NoteOff switch and the choice of a track from the slot list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "test_support/song_fixture.h"
#include "views/event_list.h"

namespace son {
namespace {

using Bytes6 = std::array<std::uint8_t, 6>;

// One case: six event bytes and the row text that decodeEvent followed by eventRow must make of
// them.
struct EventCase {
    const char* name;
    Bytes6 bytes;
    std::string row;
};

// gtest calls PrintTo for a failing parameter; printing the expected row names the case instead of
// dumping its bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << '"' << c.row << '"'; }

class EventRowTest : public testing::TestWithParam<EventCase> {};

TEST_P(EventRowTest, WorkedExample) {
    EXPECT_EQ(eventRow(decodeEvent(GetParam().bytes)), GetParam().row);
}

// The last lambda names each test by its case's name field, so names must stay unique and usable
// as gtest names. Both end-marker forms print the same position, and a P_USER number with no name,
// such as 8, prints no trailing word.
INSTANTIATE_TEST_SUITE_P(
    Events, EventRowTest,
    testing::Values(EventCase{"Note", {60, 144, 30, 0, 200, 0}, "   1 1 1  1  Note     C3 1 100"},
                    EventCase{"NoteOff", {60, 128, 30, 24, 128, 0}, "   1 1 1 25  NoteOff  C3 1 64"},
                    EventCase{"Volume", {7, 176, 30, 48, 200, 0}, "   1 1 2  1  Control  1 7 100 Volume"},
                    EventCase{"SustainOn", {64, 176, 31, 0, 127, 1}, "   1 2 2 17  Control  2 64 63 Sustain ON"},
                    EventCase{"SustainOff", {64, 176, 31, 0, 0, 1}, "   1 2 2 17  Control  2 64 0 Sustain off"},
                    EventCase{"AbsTempo", {1, 112, 30, 0, 240, 0}, "   1 1 1  1  P_USER   1 1 120 abs. Tempo"},
                    EventCase{"MuteTrack", {3, 112, 30, 0, 0, 0}, "   1 1 1  1  P_USER   1 3 0   Mute Track"},
                    EventCase{"Lyrics", {61, 112, 30, 0, 0, 0}, "   1 1 1  1  P_USER   1 61 0 Lyrics"},
                    EventCase{"UnnamedPUser", {8, 112, 30, 0, 0, 0}, "   1 1 1  1  P_USER   1 8 0"},
                    EventCase{"PitchWheel", {0, 224, 30, 0, 128, 0}, "   1 1 1  1  PitchWh  1 0 64"},
                    EventCase{"Type12", {0, 192, 30, 0, 10, 9}, "   1 1 1  1  Event  12 10 0 5"},
                    EventCase{"EndMarkerHigh", {127, 255, 255, 255, 0, 0}, "1356 2 2 16  Event  15 1 127 0"},
                    EventCase{"EndMarkerLow", {0, 15, 255, 255, 0, 0}, "1356 2 2 16  Event  0 1 0 0"},
                    EventCase{"NoteWithoutName", {200, 144, 30, 0, 2, 255}, "   1 1 1  1  Note     256 1"},
                    EventCase{"DataSlider", {6, 176, 30, 0, 255, 0}, "   1 1 1  1  Control  1 6 127 Data Slider"}),
    [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

// The heading's words stand over the columns they name, for a note and for another event.
TEST(EventHeading, StandsOverItsColumns) {
    // Column places are read from the heading text itself, so the check holds wherever the columns
    // move, as long as heading and rows move together.
    const std::string_view heading = eventHeading;
    const std::string note = eventRow(decodeEvent(Bytes6{60, 144, 30, 24, 200, 0}));
    EXPECT_EQ(note.substr(heading.find("Position"), 8), "   1 1 1");
    EXPECT_EQ(note.substr(heading.find("Tk"), 2), "25");
    EXPECT_EQ(note.substr(heading.find("Type"), 4), "Note");
    EXPECT_EQ(note.substr(heading.find("Values"), 2), "C3");
    const std::string control = eventRow(decodeEvent(Bytes6{7, 176, 30, 48, 200, 0}));
    EXPECT_EQ(control.substr(heading.find("Type"), 7), "Control");
    // A control's values begin one column left of "Values", so the substring starts at find minus
    // one to catch " 1 7".
    EXPECT_EQ(control.substr(heading.find("Values") - 1, 4), " 1 7");
}

// The tables as a load leaves them: the events set here belong to tracks the song fills.
class EventListTest : public testing::Test {
protected:
    // Joins the six-byte events into one byte run and assigns it to the track, replacing what it
    // held. trackCount only rises, to track plus one, so the track lies within what the song
    // fills.
    void setEvents(int track, const std::vector<Bytes6>& events) {
        std::vector<std::uint8_t> bytes;
        for (const Bytes6& event : events) bytes.insert(bytes.end(), event.begin(), event.end());
        t.trackEvent.assign(track, bytes);
        t.trackCount = std::max<std::int16_t>(t.trackCount, static_cast<std::int16_t>(track + 1));
    }
    std::vector<std::string> rowsOf(int track, bool showNoteOff = true) const {
        return listEvents(t, track, showNoteOff).rows;
    }

    // A fresh table set for each test, owned here; t is declared after tables because members
    // initialise in declaration order and t reads it.
    std::unique_ptr<SongTables> tables = makeSongTables();
    SongTables& t = *tables;
};

// Of four events three are listed: the walk stops at the end marker and lists it, so the P_USER
// after it is never read; unticked, the NoteOff row goes and the marker stays.
TEST_F(EventListTest, ListsEveryEventUpToTheEndMarkerAndHidesNoteOffsWhenUnticked) {
    setEvents(20, {{60, 144, 30, 0, 200, 0},
                   {60, 128, 30, 24, 128, 0},
                   {127, 255, 255, 255, 0, 0},
                   {1, 112, 30, 0, 240, 0}});  // after the marker: never listed
    EXPECT_EQ(rowsOf(20).size(), 3U);
    EXPECT_EQ(rowsOf(20, false), (std::vector<std::string>{"   1 1 1  1  Note     C3 1 100", "1356 2 2 16  Event  15 1 127 0"}));
}

TEST_F(EventListTest, ATrackStartingWithAnEndMarkerHasOneRow) {
    // An end marker as the very first event still makes a row, and its last two bytes show in its
    // values.
    setEvents(30, {{0, 15, 255, 255, 9, 9}});
    EXPECT_EQ(rowsOf(30), (std::vector<std::string>{"1356 2 2 16  Event  0 10 0 4"}));
}

// A note at the last tick shares the marker's 255, 255 bytes yet is listed as a note, so the walk
// goes on to the real marker: two rows.
TEST_F(EventListTest, ANoteAtTheLastTickIsNoEndMarker) {
    setEvents(31, {{60, 159, 255, 255, 0, 0}, {127, 255, 255, 255, 0, 0}});
    EXPECT_EQ(rowsOf(31).size(), 2U);
}

TEST_F(EventListTest, AWalkWithoutEndMarkerStopsAtEvent2000) {
    // With no end marker all 2000 events are listed and the walk ends there.
    setEvents(199, std::vector<Bytes6>(2000, {60, 144, 30, 0, 0, 0}));
    EXPECT_EQ(rowsOf(199).size(), 2000U);
}

// Setting track 17 raises trackCount to 18, which fills the fixed records; track 5 is given two
// events but only its first is listed.
TEST_F(EventListTest, AFixedRecordListsItsOneEvent) {
    setEvents(17, {{127, 255, 255, 255, 0, 0}});  // trackCount 18: the fixed records are filled
    setEvents(5, {{60, 144, 30, 0, 200, 0},
                  {61, 144, 30, 0, 200, 0}});  // no record stores a second event: never listed
    EXPECT_EQ(rowsOf(5), (std::vector<std::string>{"   1 1 1  1  Note     C3 1 100"}));
}

// setEvents(19) raises trackCount to 20, so it is set back to 19: track 19 then holds events in
// the store yet lies outside the song and lists nothing, as does 200.
TEST_F(EventListTest, AnIndexTheSongDoesNotFillListsNothing) {
    setEvents(18, {{127, 255, 255, 255, 0, 0}});  // trackCount 19
    setEvents(19, {{60, 144, 30, 0, 200, 0}});
    t.trackCount = 19;
    EXPECT_TRUE(rowsOf(19).empty());
    EXPECT_TRUE(rowsOf(200).empty());
}

TEST_F(EventListTest, EmptyTablesListNothing) {
    // The indices cover the fixed records, the first loaded track (17) and one far beyond.
    for (const int track : {0, 16, 17, 200}) EXPECT_TRUE(rowsOf(track).empty()) << track;
}

// The form before any load.
class EventListBeforeLoadTest : public testing::Test {
protected:
    test::Viewer viewer;
};

TEST_F(EventListBeforeLoadTest, NoTrackListsAnything) {
    for (const int track : {0, 16, 17, 200}) {
        viewer.form.showEvents(track);
        EXPECT_TRUE(viewer.form.eventList.rows().empty()) << track;
    }
}

// Before a load a slot click neither fills the list (count 0) nor redraws it (revision stays 0).
TEST_F(EventListBeforeLoadTest, ASlotClickChangesNothing) {
    viewer.form.slotList.addItem("slot 1");
    viewer.form.slotList.click(0);
    EXPECT_EQ(viewer.form.song(), nullptr);
    EXPECT_EQ(viewer.form.eventList.listCount(), 0);
    EXPECT_EQ(viewer.form.eventList.revision(), 0U);
}

// The first click unticks the switch (value 0), and the list is neither filled nor redrawn.
TEST_F(EventListBeforeLoadTest, CheckChangesOnlyTheTick) {
    viewer.form.noteOffCheck.click();
    EXPECT_EQ(viewer.form.noteOffCheck.value(), 0);
    EXPECT_EQ(viewer.form.eventList.listCount(), 0);
    EXPECT_EQ(viewer.form.eventList.revision(), 0U);
}

class EventListAfterLoadTest : public EventListBeforeLoadTest {
protected:
    // Fixed record 0 holds a note and record 3 a NoteOff; the one loaded track holds a note, its
    // NoteOff 40 ticks later and a low end marker. Slots 1 to 3 of pattern 1 play fixed record 3,
    // offset 0 and the loaded track.
    void SetUp() override {
        writer::Song song = test::smallSong();
        song.fixed[0].event = writer::note(writer::barOne, 62);
        song.fixed[3].event = writer::noteOff(writer::barOne, 64);
        writer::LoadedTrack track{writer::trackHeader({.name = "loaded"}),
                                  {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 40, 60),
                                   writer::endMarker(writer::EndForm::low)}};
        song.tracks = {track};
        song.slots[1][0] = writer::fixedTrackOffset(3);
        song.slots[1][1] = 0;  // matches index trackCount: no track of this song
        song.slots[1][2] = writer::loadedTrackOffset(song, 0);
        viewer.form.openPath(folder.write("E.SON", writer::write(song)));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    // slot counts from 1; the list's rows count from 0.
    std::vector<std::string> rowsOfSlot(int slot) {
        viewer.form.slotList.click(slot - 1);
        return viewer.form.eventList.rows();
    }
    // ViewerState::none while no track is chosen.
    int chosenTrack() const { return viewer.form.state().track; }
    test::TempFolder folder;
};

// Slot 3 lists the loaded track, index 17; slot 1 the fixed record 3 with its NoteOff; slot 2
// chooses 18, one past the song, lists nothing and says so. Unticked, the loaded track loses its
// NoteOff, the fixed record whose one event is a NoteOff lists nothing, and the slot 3 click
// clears the status line.
TEST_F(EventListAfterLoadTest, EachKindOfSlotWithNoteOffsShownAndHidden) {
    const std::vector<std::string> loaded = {"   1 1 1  1  Note     C3 1 100", "   1 1 1 41  NoteOff  C3 1 64",
                                             "1356 2 2 16  Event  0 1 0 0"};
    const std::vector<std::string> fixedNoteOff = {"   1 1 1  1  NoteOff  E3 1 64"};
    EXPECT_EQ(rowsOfSlot(3), loaded);
    EXPECT_EQ(chosenTrack(), 17);
    EXPECT_EQ(rowsOfSlot(1), fixedNoteOff);
    EXPECT_EQ(chosenTrack(), 3);
    EXPECT_TRUE(rowsOfSlot(2).empty());
    EXPECT_EQ(chosenTrack(), 18);
    EXPECT_EQ(viewer.form.statusLine.text(), "slot 2 plays no track of this song");

    viewer.form.noteOffCheck.click();
    EXPECT_EQ(rowsOfSlot(3), (std::vector<std::string>{loaded[0], loaded[2]}));
    EXPECT_EQ(viewer.form.statusLine.text(), "");
    EXPECT_TRUE(rowsOfSlot(1).empty());
    EXPECT_TRUE(rowsOfSlot(2).empty());
}

// Only row 2, the end marker, has a note; indices past the rows or below zero give an empty note.
TEST_F(EventListAfterLoadTest, OnlyTheEndMarkersRowHasANote) {
    ASSERT_EQ(rowsOfSlot(3).size(), 3U);
    EXPECT_EQ(viewer.form.eventRowNote(0), "");
    EXPECT_EQ(viewer.form.eventRowNote(1), "");
    EXPECT_EQ(viewer.form.eventRowNote(2), "the end marker: the track's events end here");
    EXPECT_EQ(viewer.form.eventRowNote(3), "");
    EXPECT_EQ(viewer.form.eventRowNote(-1), "");
    EXPECT_EQ(rowsOfSlot(1).size(), 1U);  // a fixed record's one event is no end marker
    EXPECT_EQ(viewer.form.eventRowNote(0), "");
}

// Unticking with no slot chosen lists nothing, and the hint still asks for a slot.
TEST_F(EventListAfterLoadTest, CheckBeforeAnySlotClickListsNothing) {
    viewer.form.noteOffCheck.click();
    EXPECT_TRUE(viewer.form.eventList.rows().empty());
    EXPECT_EQ(viewer.form.eventListHint.caption(), "choose a slot to list its track");
}

TEST_F(EventListAfterLoadTest, EveryWayOfOpeningTheSongWaitsForASlot) {
    const std::string path = folder.path() + "/E.SON";
    const struct {
        const char* how;
        std::function<void()> open;
    } ways[] = {
        {"a path", [&] { viewer.form.openPath(path); }},
        {"a click on its name", [&] { viewer.form.fileList.setFileName("E.SON"); }},
        {"a reload", [&] { viewer.form.reload(); }},
    };
    // Each way starts from a listed slot 3 (row 2), so each must itself clear the slot choice, the
    // rows and the chosen track and bring back the hint.
    for (const auto& way : ways) {
        viewer.form.slotList.click(2);
        ASSERT_FALSE(viewer.form.eventList.rows().empty()) << way.how;
        way.open();
        EXPECT_EQ(viewer.form.slotList.listIndex(), -1) << way.how;
        EXPECT_TRUE(viewer.form.eventList.rows().empty()) << way.how;
        EXPECT_EQ(viewer.form.eventListHint.caption(), "choose a slot to list its track") << way.how;
        EXPECT_EQ(chosenTrack(), ViewerState::none) << way.how;
    }
}

// Leaving the pattern and coming back clears the slot choice; the hint then shows the chosen
// slot's note, the same words the status line shows.
TEST_F(EventListAfterLoadTest, AnotherArrangementRowEmptiesTheListUntilASlotIsChosen) {
    viewer.form.slotList.click(2);
    EXPECT_EQ(viewer.form.eventListHint.caption(), "");
    viewer.form.arrangementList.click(0);
    viewer.form.arrangementList.click(1);  // back to the pattern whose slot was listed
    EXPECT_EQ(viewer.form.slotList.listIndex(), -1);
    EXPECT_TRUE(viewer.form.eventList.rows().empty());
    EXPECT_EQ(viewer.form.eventListHint.caption(), "choose a slot to list its track");
    viewer.form.slotList.click(1);
    EXPECT_EQ(viewer.form.eventListHint.caption(), "slot 2 plays no track of this song");
}

// Index 18 lies past the song, so toggling the switch does not redraw the list: its revision stays
// the same.
TEST_F(EventListAfterLoadTest, CheckWithATrackBeyondTheSongLeavesTheList) {
    viewer.form.slotList.click(1);  // slot 2: track 18, one past this song's tracks
    ASSERT_EQ(chosenTrack(), 18);
    const auto revision = viewer.form.eventList.revision();
    viewer.form.noteOffCheck.click();
    EXPECT_EQ(viewer.form.eventList.revision(), revision);
}

// The new song has no tracks; the slot note from the earlier click must go, leaving only the
// song's own warning.
TEST_F(EventListAfterLoadTest, ANewLoadEmptiesTheEventListAndChoosesNoTrack) {
    viewer.form.slotList.click(1);
    ASSERT_FALSE(viewer.form.statusLine.text().empty());
    viewer.form.slotList.click(2);
    viewer.form.openPath(folder.write("OTHER.SON", writer::write(test::smallSong())));
    EXPECT_TRUE(viewer.form.eventList.rows().empty());
    EXPECT_EQ(chosenTrack(), ViewerState::none);
    // The slot's note goes; what stays is the new song's own warning (it has no tracks).
    EXPECT_EQ(viewer.form.statusLine.text().find("slot"), std::string::npos);
    EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::warning);
}

}  // namespace
}  // namespace son
