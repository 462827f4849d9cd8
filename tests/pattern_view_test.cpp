// The pattern view of an arrangement entry: number, name, upbeat, transpose and slot rows.
#include <gtest/gtest.h>

#include "test_support/song_fixture.h"
#include "views/pattern_view.h"

namespace son {
namespace {

const std::string mark(1, '\x7f');

class PatternViewTest : public testing::Test {
protected:
    void SetUp() override {
        t.patternName[12] = "PATTERN1";
        t.chanInstName[0] = "CHAN0000";
        t.chanInstName[2] = "INSTRUMT";
        for (int s = 1; s <= 16; ++s) t.slotTrack[s][12] = 9;
        t.trackName[9] = "FIXED009";
    }
    void setEntry(int ix, std::initializer_list<std::pair<int, int>> fields) {
        for (const auto& [f, v] : fields) t.arrange[f][ix] = static_cast<std::uint8_t>(v);
    }
    void setHeader(int track, std::initializer_list<std::pair<int, int>> bytes) {
        for (const auto& [b, v] : bytes) t.trackHeader[b][track] = static_cast<std::uint8_t>(v);
    }
    std::string slotRowOf(int slot) {
        viewer.form.showPattern(12, 5);
        return viewer.form.slotList.list(slot - 1);
    }

    test::Viewer viewer;
    SongTables& t = *viewer.tables;
};

TEST_F(PatternViewTest, WorkedExample) {
    setEntry(5, {{1, 12}, {5, 131}, {7, 0}, {9, 29}, {10, 160}, {11, 0}, {12, 4}});
    t.slotTrack[3][12] = 19;
    t.trackName[19] = "TRACKNAM";
    setHeader(19, {{1, 1}, {4, 2}, {6, 244}, {7, 10}, {21, 0}, {22, 37}});
    viewer.form.arrangementList.addItem("row 0");
    viewer.form.showPattern(12, 5);
    const SongForm& f = viewer.form;
    EXPECT_EQ(f.patternNumberBox.text(), "12");
    EXPECT_EQ(f.patternNameBox.text(), "PATTERN1");
    EXPECT_EQ(f.patternInfoList.rows(), (std::vector<std::string>{"   0 4 3  1  upbeat", "pattern transpose:  2"}));
    ASSERT_EQ(f.slotList.listCount(), 16);
    EXPECT_EQ(f.slotList.list(2), mark + "*" + mark + " 3" + " " + "TRACKNAM" + " " + "INSTRUMT" + " " + " 2" + " -12" +
                                   "  10" + "  1" + "-" + " 6");
    EXPECT_EQ(f.slotList.list(9), "   " "10" " " "FIXED009" " " "CHAN0000" " " "  " "   0" "   0");
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(t.slotFlag[s][5], s == 3 ? 1 : 0) << "slot " << s;
}

TEST_F(PatternViewTest, SlotFlagsComeFromFields12_7And11) {
    setEntry(2, {{12, 0x7f | 0x80}, {7, 3 | 0xfc}, {11, 0x55}});
    viewer.form.showPattern(12, 2);
    const int want[17] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1};
    for (int s = 1; s <= 16; ++s) {
        EXPECT_EQ(t.slotFlag[s][2], want[s]) << "slot " << s;
        EXPECT_EQ(viewer.form.slotList.list(s - 1)[0], want[s] ? '\x7f' : ' ') << "slot " << s;
    }
}

TEST_F(PatternViewTest, TransposeIsFlooredHalfOfTheDistanceFrom127) {
    const struct {
        int field5;
        const char* want;
    } cases[] = {{127, "pattern transpose:  0"}, {126, "pattern transpose: -1"}, {128, "pattern transpose:  0"},
                 {255, "pattern transpose:  64"}, {0, "pattern transpose: -64"}, {131, "pattern transpose:  2"}};
    for (const auto& c : cases) {
        setEntry(1, {{5, c.field5}});
        viewer.form.showPattern(12, 1);
        EXPECT_EQ(viewer.form.patternInfoList.list(1), c.want) << "field 5 = " << c.field5;
    }
}

TEST_F(PatternViewTest, UpbeatOfBarOne) {
    setEntry(1, {{9, 30}, {10, 0}});
    viewer.form.showPattern(12, 1);
    EXPECT_EQ(viewer.form.patternInfoList.list(0), "   1 1 1  1  upbeat");
}

TEST_F(PatternViewTest, HeaderBytesShowAsSignedNumbersAndTheGhostSuffix) {
    const struct {
        std::initializer_list<std::pair<int, int>> bytes;
        std::string tail;  // columns 27 on
    } cases[] = {
        {{{6, 128}, {7, 129}}, " 128-127"},
        {{{6, 255}, {7, 0}}, "  -1   0"},
        {{{21, 0}, {22, 15}}, "   0   0"},
        {{{21, 0}, {22, 16}}, "   0   0  0- 1"},
        {{{21, 1}, {22, 0}}, "   0   0 15- 1"},
        {{{21, 255}, {22, 255}}, "   0   0094-16"},
    };
    for (const auto& c : cases) {
        t.trackHeader[6][9] = t.trackHeader[7][9] = t.trackHeader[21][9] = t.trackHeader[22][9] = 0;
        setHeader(9, c.bytes);
        const std::string row = slotRowOf(1);
        EXPECT_EQ(row.substr(26), c.tail);
    }
}

TEST_F(PatternViewTest, KindMarksAndLoadedMark) {
    const struct {
        int kind;
        int track;
        std::string head;
    } cases[] = {{0, 9, "  "}, {1, 9, " * "}, {2, 9, " ? "}, {0, 17, "  " + mark}, {7, 200, " ?" + mark}};
    for (const auto& c : cases) {
        t.slotTrack[1][12] = static_cast<std::int16_t>(c.track);
        t.trackHeader[1][c.track] = static_cast<std::uint8_t>(c.kind);
        const std::string row = slotRowOf(1);
        EXPECT_EQ(row.substr(0, 3), (c.head + " ").substr(0, 3)) << "kind " << c.kind << " track " << c.track;
    }
}

TEST_F(PatternViewTest, AnEmptyTrackNameShortensTheRowBy8) {
    t.slotTrack[1][12] = 150;  // no load has filled it
    EXPECT_EQ(slotRowOf(1), "  " + mark + " 1" " " "" " " "CHAN0000" " " "  " "   0" "   0");
    EXPECT_EQ(slotRowOf(2).size(), 34U);
}

TEST_F(PatternViewTest, AChannelAbove80HasNoInstrumentName) {
    setHeader(9, {{4, 81}});
    EXPECT_EQ(slotRowOf(1), "   " " 1" " " "FIXED009" " " "" " " "81" "   0" "   0");
    setHeader(9, {{4, 255}});
    EXPECT_EQ(slotRowOf(1).substr(16, 2), "I5");
}

TEST_F(PatternViewTest, Entry0ShowsPattern0WithoutFlags) {
    viewer.form.showPattern(0, 0);
    EXPECT_EQ(viewer.form.patternNumberBox.text(), "0");
    EXPECT_EQ(viewer.form.patternInfoList.rows(), (std::vector<std::string>{"  -9 1 1  1  upbeat", "pattern transpose: -64"}));
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(t.slotFlag[s][0], 0);
}

TEST_F(PatternViewTest, DrawingTwiceGivesTheSameRowsAndDropsTheSelection) {
    setEntry(3, {{12, 9}, {7, 2}, {1, 12}});
    for (const char* row : {"0", "1", "2", "3"}) viewer.form.arrangementList.addItem(row);
    viewer.form.arrangementList.setListIndex(3);
    const auto rows = viewer.form.slotList.rows();
    viewer.form.slotList.setListIndex(4);
    viewer.form.showPattern(12, 3);
    EXPECT_EQ(viewer.form.slotList.rows(), rows);
    EXPECT_EQ(viewer.form.slotList.listIndex(), -1);
}

TEST_F(PatternViewTest, ClickingAnArrangementRowDrawsItsEntry) {
    test::TempFolder folder;
    writer::Song song = test::smallSong();
    song.arrangement.push_back(writer::arrangeEntry({.pattern = 7, .transpose = 255}));
    song.patternNames[7] = "Seven";
    viewer.form.openPath(folder.write("A.SON", writer::write(song)));
    viewer.form.arrangementList.setListIndex(2);
    EXPECT_EQ(viewer.form.patternNumberBox.text(), "7");
    EXPECT_EQ(viewer.form.patternNameBox.text(), "Seven   ");
    EXPECT_EQ(viewer.form.patternInfoList.list(1), "pattern transpose:  64");
}

}  // namespace
}  // namespace son
