// The records as values: an event, an arrangement entry and a track header decoded from what a
// load stored, for songs written field by field.
#include <gtest/gtest.h>

#include <set>

#include "song/song_records.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

struct DecodeCase {
    const char* name;
    EventBytes bytes;
    DecodedEvent want;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeEventTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEventTest, GivesEachField) { EXPECT_EQ(decodeEvent(GetParam().bytes), GetParam().want); }

INSTANTIATE_TEST_SUITE_P(
    Events, DecodeEventTest,
    testing::Values(
        // Tick 7680 is bar 1, beat 1, sixteenth 1, tick 1.
        DecodeCase{"NoteAtBarOne", {60, 0x90, 30, 0, 200, 3}, {9, 7680, {1, 1, 1, 1}, 60, 200, 3, false}},
        // 0x1F2A3 = 127651 ticks: bar 166 - 9 = 157, 163 ticks into the bar.
        DecodeCase{"AllTwentyTickBits", {7, 0xB1, 0xF2, 0xA3, 1, 15}, {11, 127651, {157, 1, 4, 20}, 7, 1, 15, false}},
        DecodeCase{"TickZeroIsBarMinus9", {0, 0x80, 0, 0, 0, 0}, {8, 0, {-9, 1, 1, 1}, 0, 0, 0, false}},
        DecodeCase{"EndMarkerHighForm", {127, 255, 255, 255, 9, 8}, {15, 1048575, {1356, 2, 2, 16}, 127, 9, 8, true}},
        DecodeCase{"EndMarkerLowForm", {0, 15, 255, 255, 0, 0}, {0, 1048575, {1356, 2, 2, 16}, 0, 0, 0, true}},
        DecodeCase{"NearlyAnEndMarker", {127, 255, 255, 254, 0, 0}, {15, 1048574, {1356, 2, 2, 15}, 127, 0, 0, false}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

class LoadedRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.arrangement = {arrangeEntry({.pattern = 7,
                                          .start = tickOf(3, 2),
                                          .transpose = 131,
                                          .nest = 2,
                                          .flags7 = 0b10,
                                          .upbeat = tickOf(0, 4),
                                          .flags11 = 0b1,
                                          .flags12 = 0b101,
                                          .text = "Intro"})};
        song.fixed[4].header = trackHeader({.kind = 2, .channel = 18, .transpose = 250, .velocity = 12, .ghost = 0x1234});
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}),
                                   {note(tickOf(2), 64, 90, 1), control(tickOf(2, 3), 7, 100), endMarker(EndForm::low)}}};
        song.slots[7][0] = fixedTrackOffset(4);
        song.slots[7][15] = loadedTrackOffset(song, 0);
        viewer.form.openPath(folder.write("R.SON", write(song)));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    const SongTables& t() const { return viewer.tables(); }

    test::TempFolder folder;
    test::Viewer viewer;
};

TEST_F(LoadedRecordsTest, AnEntryDecodesToTheFieldsItWasWrittenWith) {
    const DecodedEntry e = decodeEntry(t(), 1);
    EXPECT_EQ(e.pattern, 7);
    EXPECT_EQ(e.start, 7680 + 2 * 768 + 192);
    EXPECT_EQ(e.upbeat, 7680 - 768 + 3 * 192);
    EXPECT_EQ(e.transpose, 131);
    EXPECT_EQ(e.nesting, 2);
    EXPECT_EQ(e.text, "Intro    ");
    EXPECT_EQ(decodeEntry(t(), 0), (DecodedEntry{0, 0, 0, 0, 0, std::string(9, '\0')}));
}

TEST_F(LoadedRecordsTest, SlotFlagsComeFromFields12And11And7) {
    const std::set<int> flagged = {1, 3, 9, 16};
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(slotFlagOf(t(), 1, s), flagged.contains(s)) << "slot " << s;
}

TEST_F(LoadedRecordsTest, AHeaderDecodesToTheFieldsItWasWrittenWith) {
    EXPECT_EQ(decodeHeader(t(), 4), (DecodedHeader{2, 18, 250, 12, 0x1234}));
}

TEST_F(LoadedRecordsTest, ATracksEventsDecodeInOrderUpToTheEndMarker) {
    const DecodedEvent first = decodeEvent(t(), 17, 1);
    EXPECT_EQ(first.type, 9);
    EXPECT_EQ(first.position, (MusicalPos{2, 1, 1, 1}));
    EXPECT_EQ(first.data, 64);
    EXPECT_EQ(first.value, 90);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(decodeEvent(t(), 17, 2).position, (MusicalPos{2, 3, 1, 1}));
    EXPECT_TRUE(decodeEvent(t(), 17, 3).endMarker);
}

TEST_F(LoadedRecordsTest, AnEntryLeadsToItsPatternAndItsSlotsToTheirTracks) {
    EXPECT_EQ(patternOf(t(), 1), 7);
    EXPECT_EQ(patternOf(t(), 0), 0);
    EXPECT_EQ(trackOfSlot(t(), 1, 1), 4);
    EXPECT_EQ(trackOfSlot(t(), 1, 16), 17);
    EXPECT_EQ(trackOfSlot(t(), 1, 2), 18);  // a pointer to no header: the index after the last track
}

}  // namespace
}  // namespace son
