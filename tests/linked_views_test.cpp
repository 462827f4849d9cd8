// Linked views on the headless form: the record behind each row, a row's bytes shown and marked,
// a byte's row chosen, going to a position, and the readouts.
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

class LinkedViewsTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.arrangement.push_back(arrangeEntry({.pattern = 2, .text = "Two"}));
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}),
                                   {note(barOne, 60), noteOff(barOne + 40, 60), note(barOne + 96, 62), endMarker()}}};
        song.slots[1][0] = loadedTrackOffset(song, 0);
        song.slots[1][1] = fixedTrackOffset(3);
        trackHeaderPos = loadedTrackOffset(song, 0) + 1;  // with 2 entries: 23237
        viewer.form.openPath(folder.write("L.SON", write(song)));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    SongForm& form() { return viewer.form; }

    test::TempFolder folder;
    test::Viewer viewer;
    std::int64_t trackHeaderPos = 0;
};

TEST_F(LinkedViewsTest, EachRowKnowsItsRecord) {
    EXPECT_EQ(form().entryRecord(0), std::nullopt);
    EXPECT_EQ(form().entryRecord(2), (FileRange{8383 + 24, 8383 + 47}));
    EXPECT_EQ(form().entryRecord(3), std::nullopt);
    EXPECT_EQ(form().slotRecord(0), (FileRange{trackHeaderPos, trackHeaderPos + 43}));
    EXPECT_EQ(form().slotRecord(1), (FileRange{7489 + 150, 7489 + 150 + 43}));
    EXPECT_EQ(form().slotRecord(2), std::nullopt);  // pointer 0: no track of this song
    form().slotList.click(0);
    form().noteOffCheck.click();  // rows: event 1, event 3, the end marker
    EXPECT_EQ(form().eventRecord(1), (FileRange{trackHeaderPos + 44 + 12, trackHeaderPos + 44 + 17}));
    EXPECT_EQ(form().eventRecord(3), std::nullopt);
}

TEST_F(LinkedViewsTest, ARowsRecordIsShownAndMarkedAndPagingGoesOnFromThere) {
    form().slotList.click(0);
    form().showEventRecord(2);  // the second note, event 3
    const std::int64_t first = trackHeaderPos + 44 + 12;
    EXPECT_EQ(form().state().page, (first - 1) / 1024 + 1);
    EXPECT_EQ(form().startCaptionLabel.caption(), "Start Position:  " + std::to_string((first - 1) / 1024 * 1024 + 1));
    EXPECT_TRUE(form().byteMark.marks(first));
    EXPECT_TRUE(form().byteMark.marks(first + 5));
    EXPECT_FALSE(form().byteMark.marks(first + 6));
    EXPECT_EQ(form().statusLine.text(), "bytes " + std::to_string(first) + "-" + std::to_string(first + 5) +
                                            " (track 17, event 3): 3E 90 1E 60 C8 00");
    form().previousPageButton.click();
    EXPECT_EQ(form().state().page, (first - 1) / 1024);
    form().showEntryRecord(0);
    EXPECT_EQ(form().statusLine.text(), "row 0 shows no arrangement entry");
}

// The mark belongs to the row whose record it shows: it moves with that list's selection, goes
// when the rows it came from change, and stays for a list whose rows follow from it.
TEST_F(LinkedViewsTest, TheMarkFollowsTheSelectedRow) {
    const std::int64_t event1 = trackHeaderPos + 44, event3 = trackHeaderPos + 44 + 12;
    form().slotList.click(0);
    form().eventList.click(0);
    form().showEventRecord(0);
    ASSERT_TRUE(form().byteMark.marks(event1));
    form().eventList.click(2);  // the mark moves to event 3's bytes
    EXPECT_TRUE(form().byteMark.marks(event3));
    EXPECT_FALSE(form().byteMark.marks(event1));
    form().noteOffCheck.click();  // other rows: the event's mark goes
    EXPECT_FALSE(form().byteMark.marked());

    form().showSlotRecord(0);
    form().eventList.click(0);  // a row that follows from the slot: the slot's mark stays
    EXPECT_TRUE(form().byteMark.marks(trackHeaderPos));
    form().slotList.click(1);  // slot 2 plays fixed record 3: the mark moves to its header
    EXPECT_TRUE(form().byteMark.marks(7489 + 150));
    form().slotList.click(2);  // slot 3 plays no track: the mark goes
    EXPECT_FALSE(form().byteMark.marked());

    form().showEntryRecord(1);
    form().slotList.click(0);
    EXPECT_TRUE(form().byteMark.marks(8383));
    form().arrangementList.click(2);
    EXPECT_TRUE(form().byteMark.marks(8383 + 24));
    form().arrangementList.click(1);
    form().showSlotRecord(0);
    ASSERT_TRUE(form().byteMark.marks(trackHeaderPos));
    form().arrangementList.click(2);  // another pattern's slots: the slot's mark goes
    EXPECT_FALSE(form().byteMark.marked());
}

TEST_F(LinkedViewsTest, AByteLeadsToItsRow) {
    form().showRowOf(8383 + 24 + 5);
    EXPECT_EQ(form().arrangementList.listIndex(), 2);
    form().arrangementList.click(1);
    form().showRowOf(trackHeaderPos + 44 + 6 * 2 + 3);  // event 3 of track 17
    EXPECT_EQ(form().slotList.listIndex(), 0);
    EXPECT_EQ(form().eventList.listIndex(), 2);
    form().showRowOf(12153);  // with 2 entries the text blocks start here
    EXPECT_EQ(form().statusLine.text(), "text block 1, character 1");
    form().arrangementList.click(2);  // pattern 2: no slot plays track 17
    form().showRowOf(trackHeaderPos + 44 + 1);
    EXPECT_EQ(form().statusLine.text(),
              "track 17, event 1, byte 2 (type 9 and tick bits 16-19); no slot of the shown pattern plays track 17");
}

TEST_F(LinkedViewsTest, GoToAPositionOrAPage) {
    const struct {
        const char* where;
        std::int64_t page;
        std::int64_t marked;
    } cases[] = {{"12129", 12, 12129}, {"0x2F60", 12, 12129}, {"0x0", 1, 1}, {"0X3ff", 1, 1024}, {"p3", 3, 0}, {"P1", 1, 0}};
    for (const auto& c : cases) {
        form().byteMark.clear();
        form().goTo(c.where);
        EXPECT_EQ(form().state().page, c.page) << c.where;
        EXPECT_EQ(form().byteMark.marked(), c.marked != 0) << c.where;
        EXPECT_TRUE(c.marked == 0 || form().byteMark.marks(c.marked)) << c.where;
    }
    for (const char* bad : {"", "x", "0", "-5", "0x", "0x-1", "p", "p0", "p0x3", "12a", "99999999999", "0x7FFFFFFF"}) {
        form().goTo(bad);
        EXPECT_EQ(form().statusLine.kind(), tk::StatusLine::Kind::error) << bad;
        EXPECT_EQ(form().state().page, 1) << bad;
    }
}

TEST_F(LinkedViewsTest, ReadoutsNameTheByteAndItsField) {
    EXPECT_EQ(form().positionReadout(12153),
              "position 12153, offset 0x2F78: 102 (0x66) shown as \"f\", text, black; text block 1, character 1");
    EXPECT_EQ(form().positionReadout(1), "position 1, offset 0x0000: 0 (0x00) shown as \"0\", control code 0-9, a green digit; "
                                         "header block 1, value 1, low byte");
    EXPECT_EQ(form().positionReadout(0), "");
}

}  // namespace
}  // namespace son
