// The piano roll on the headless form: what it shows for each choice in the arrangement and slot
// lists, the note of the chosen event, and a note chosen in the roll choosing its rows.
#include <gtest/gtest.h>

#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

constexpr int tune = layout::fixedTrackCount;

class PianoRollFormTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}),
                                   {note(barOne, 60), noteOff(barOne + 40, 60), note(barOne + 96, 62), endMarker()}},
                       LoadedTrack{trackHeader({.name = "Bass"}), {note(barOne, 36), noteOff(barOne + 96, 36), endMarker()}}};
        song.slots[1][0] = loadedTrackOffset(song, 0);
        song.slots[1][3] = loadedTrackOffset(song, 1);
        tunePos = loadedTrackOffset(song, 0) + 1;
        viewer.form.openPath(folder.write("R.SON", write(song)));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    SongForm& form() { return viewer.form; }
    // The slots and tracks the roll shows.
    std::vector<std::pair<int, int>> shown() {
        std::vector<std::pair<int, int>> found;
        for (const roll::ShownTrack& t : form().pianoRoll.content().tracks) found.emplace_back(t.slot, t.notes->track);
        return found;
    }

    test::TempFolder folder;
    test::Viewer viewer;
    std::int64_t tunePos = 0;
};

TEST_F(PianoRollFormTest, ThePatternWhileNoSlotIsChosenAndTheSlotsTrackOnceOneIs) {
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{1, tune}, {4, tune + 1}}));
    EXPECT_EQ(form().pianoRoll.content().tracks[1].name, "Bass");
    form().slotList.click(3);
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{4, tune + 1}}));
    form().slotList.click(2);  // a slot that plays no track of the song
    EXPECT_TRUE(shown().empty());
    form().arrangementList.click(1);
    EXPECT_EQ(shown().size(), 2U);
}

// The chosen event row's note is marked, by its Note or its NoteOff; another slot or a new
// listing takes the mark away.
TEST_F(PianoRollFormTest, TheChosenEventsNoteIsMarked) {
    form().slotList.click(0);
    form().eventList.click(1);  // the NoteOff, event 2
    EXPECT_EQ(form().rollMark.content().track, tune);
    EXPECT_EQ(form().rollMark.content().event, 2);
    form().noteOffCheck.click();
    EXPECT_EQ(form().rollMark.content().track, -1);
    form().eventList.click(1);  // with NoteOffs hidden: the second note, event 3
    EXPECT_EQ(form().rollMark.content().event, 3);
    form().slotList.click(3);
    EXPECT_EQ(form().rollMark.content().track, -1);
}

// A note chosen in the pattern's roll chooses its slot and its event row, and shows its record;
// the roll keeps the pattern's slots, the chosen one in focus.
TEST_F(PianoRollFormTest, ChoosingANoteChoosesItsRowsAndShowsItsRecord) {
    form().chooseNote(1, 3);
    EXPECT_EQ(shown(), (std::vector<std::pair<int, int>>{{1, tune}, {4, tune + 1}})) << "the pattern's slots stay";
    EXPECT_EQ(form().pianoRoll.content().focus, 1);
    EXPECT_EQ(form().slotList.listIndex(), 0);
    EXPECT_EQ(form().eventList.listIndex(), 2);
    EXPECT_EQ(form().rollMark.content().event, 3);
    const std::int64_t third = tunePos + 44 + 12;
    EXPECT_TRUE(form().byteMark.marks(third));
    EXPECT_TRUE(form().byteMark.marks(third + 5));
    form().chooseNote(4, 1);
    EXPECT_EQ(form().slotList.listIndex(), 3);
    EXPECT_EQ(form().eventList.listIndex(), 0);
    form().chooseNote(17, 1);  // no such slot: nothing changes
    EXPECT_EQ(form().slotList.listIndex(), 3);
}

TEST_F(PianoRollFormTest, ANoteSaysWhatItIs) {
    EXPECT_EQ(form().noteReadout(1, tune, 3), "slot 1, track 17, event 3:   1 1 3  1  Note     D3 1 100");
    EXPECT_EQ(form().noteReadout(1, tune, 9), "");
    EXPECT_EQ(form().noteReadout(1, 150, 1), "");
}

}  // namespace
}  // namespace son
