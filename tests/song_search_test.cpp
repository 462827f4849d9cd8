// Finding text in the open song: arrangement rows and pattern names, the names of the tracks
// that slots play, the listed events and the text blocks, in that order, in either case.
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// Each test starts from the same song, written to a temporary folder and opened in the form. Its
// pattern 2 has an entry with the text "Chorus" and the name "Refrain", and its slot holds the
// track "Bass Ln". Its first text block holds "bass".
class SongSearchTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.arrangement.push_back(arrangeEntry({.pattern = 2, .text = "Chorus"}));
        song.patternNames[2] = "Refrain";
        song.textBlocks[0] = "mix: more bass";
        song.tracks = {LoadedTrack{trackHeader({.name = "Bass Ln"}), {note(barOne, 48), note(barOne + 96, 60), endMarker()}}};
        song.slots[2][2] = loadedTrackOffset(song, 0);  // slot 3 of pattern 2
        form().openPath(folder.write("S.SON", write(song)));
        // Stops the test here if the file did not open, since every test below searches the loaded
        // song.
        ASSERT_NE(form().song(), nullptr);
    }
    SongForm& form() { return viewer.form; }

    test::TempFolder folder;
    test::Viewer viewer;
};

TEST_F(SongSearchTest, FindsTrackNamesThenTextBlocksAndComesRoundAgain) {
    // Two hits, "Bass Ln" and "mix: more bass". The track name comes first, so the selection moves
    // to row 2 and its slot index 2.
    form().find("BASS");
    EXPECT_EQ(form().arrangementList.listIndex(), 2);
    EXPECT_EQ(form().slotList.listIndex(), 2);
    EXPECT_EQ(form().statusLine.text(), "\"BASS\": 1 of 2, slot 3 of arrangement row 2 (track 17)");

    form().findNext();
    EXPECT_EQ(form().statusLine.text(), "\"BASS\": 2 of 2, text block 1");
    const std::int64_t first = layout::textBlockPos(2) + 10;  // "mix: more " comes before it
    // The mark covers exactly the four matched bytes, first to first + 3, and nothing on either
    // side.
    EXPECT_TRUE(form().byteMark.marks(first));
    EXPECT_TRUE(form().byteMark.marks(first + 3));
    EXPECT_FALSE(form().byteMark.marks(first + 4));
    EXPECT_FALSE(form().byteMark.marks(first - 1));

    // Going past the last hit comes back round to the first.
    form().findNext();
    EXPECT_EQ(form().statusLine.text(), "\"BASS\": 1 of 2, slot 3 of arrangement row 2 (track 17)");
}

TEST_F(SongSearchTest, APatternNameFindsItsRowWhereTheRowShowsTheEntrysText) {
    form().arrangementList.click(0);
    // A lowercase query matches "Refrain" even though row 2 is shown by its entry text "Chorus".
    form().find("refrain");
    EXPECT_EQ(form().arrangementList.listIndex(), 2);
    EXPECT_EQ(form().statusLine.text(), "\"refrain\": 1 of 1, arrangement row 2");
}

TEST_F(SongSearchTest, NoteNamesAreFoundInTheListedEvents) {
    form().arrangementList.click(2);
    form().slotList.click(2);
    // Two notes and the end marker.
    ASSERT_EQ(form().eventList.listCount(), 3);
    form().find("C3");  // the second note is C3; the first C2
    // Index 1 is shown as "event row 2": the status line counts rows from 1.
    EXPECT_EQ(form().eventList.listIndex(), 1);
    EXPECT_EQ(form().statusLine.text(), "\"C3\": 1 of 1, event row 2");
}

TEST_F(SongSearchTest, TextFoundNowhereChangesNothingButTheStatusLine) {
    // Selecting a row first lets the comparison catch any selection the search moves.
    form().arrangementList.click(1);
    const test::FormState before = test::formState(form());
    form().find("nowhere");
    EXPECT_EQ(test::formState(form()), before);
    EXPECT_EQ(form().statusLine.text(),
              "\"nowhere\" is in no arrangement row, pattern or track name, listed event or text block");
    form().find("");
    EXPECT_EQ(test::formState(form()), before);
}

TEST_F(SongSearchTest, LettersOfEitherCaseMatchLatin1LettersToo) {
    const struct {
        const char* typed;
        bool found;
    } cases[] = {{"chorus", true}, {"CHORUS", true}, {"cHoRuS", true}, {"ch0rus", false}};
    for (const auto& c : cases) {
        form().find(c.typed);
        // For a six-letter query, the quoted text and ": " take nine characters, so " 1 of "
        // starts at index 9.
        EXPECT_EQ(form().statusLine.text().find(" 1 of "), c.found ? 9U : std::string::npos) << c.typed;
    }
}

TEST(SongSearchBeforeALoad, FindsNothingAndSaysNothing) {
    test::Viewer viewer;
    viewer.form.find("anything");
    viewer.form.findNext();
    EXPECT_EQ(viewer.form.statusLine.text(), "");
}

}  // namespace
}  // namespace son
