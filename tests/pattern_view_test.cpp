// The pattern view of an arrangement entry: number, name, upbeat, transpose and slot rows.
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "song/song_records.h"
#include "test_support/song_fixture.h"
#include "views/pattern_view.h"

namespace son {
namespace {

using namespace layout;

// A one-character string of byte 0x7f; a flagged slot's row starts with it, and some tracks carry
// it in the third column.
const std::string mark(1, '\x7f');

class PatternViewTest : public testing::Test {
protected:
    void SetUp() override {
        t.patternName[12] = "PATTERN1";
        t.chanInstName[0] = "CHAN0000";
        t.chanInstName[2] = "INSTRUMT";
        // Every slot of pattern 12 plays track 9 unless a test says otherwise, so rows not set up
        // by a test show FIXED009 on channel 0, named CHAN0000.
        for (int s = 1; s <= 16; ++s) t.slotTrack[s][12] = 9;
        t.trackName[9] = "FIXED009";
    }
    void setEntry(int ix, std::initializer_list<std::pair<int, int>> fields) {
        for (const auto& [f, v] : fields) t.arrange[f][ix] = static_cast<std::uint8_t>(v);
    }
    void setHeader(int track, std::initializer_list<std::pair<int, int>> bytes) {
        for (const auto& [b, v] : bytes) t.trackHeader[b][track] = static_cast<std::uint8_t>(v);
    }
    // Always renders pattern 12 at entry 5. The slot is 1-based and at() throws if it is outside
    // 1..16.
    std::string slotRowOf(int slot) { return patternView(t, 12, 5).slotRows.at(static_cast<std::size_t>(slot - 1)); }

    // The table is declared before the reference t, so it exists before t is bound to it; t stays
    // valid for the fixture's life.
    std::unique_ptr<SongTables> tables = makeSongTables();
    SongTables& t = *tables;
};

TEST_F(PatternViewTest, WorkedExample) {
    // Field 5 = 131 gives transpose (131 - 127) / 2 = 2. Only bit 2 of the slots 1-7 field is set,
    // so only slot 3 is flagged.
    setEntry(5, {{entryField::pattern, 12},
                  {entryField::transpose, 131},
                  {entryField::slotFlags8And16, 0},
                  {entryField::upbeatHigh, 29},
                  {entryField::upbeatLow, 160},
                  {entryField::slotFlags9To15, 0},
                  {entryField::slotFlags1To7, 4}});
    t.slotTrack[3][12] = 19;
    t.trackName[19] = "TRACKNAM";
    // Header byte 244 reads as the signed -12. The ghost value 0 * 256 + 37 = 37 shows as "  1-
    // 6": 37 / 16 - 1 = 1 and 37 % 16 + 1 = 6.
    setHeader(19, {{headerByte::kind, 1},
                    {headerByte::channel, 2},
                    {headerByte::transpose, 244},
                    {headerByte::velocity, 10},
                    {headerByte::ghostHigh, 0},
                    {headerByte::ghostLow, 37}});
    const PatternView view = patternView(t, 12, 5);
    EXPECT_EQ(view.number, "12");
    EXPECT_EQ(view.name, "PATTERN1");
    EXPECT_EQ(view.infoRows, (std::vector<std::string>{"   0 4 3  1  upbeat", "pattern transpose:  2"}));
    ASSERT_EQ(view.slotRows.size(), 16U);
    EXPECT_EQ(view.slotRows[2], mark + "*" + mark + " 3" + " " + "TRACKNAM" + " " + "INSTRUMT" + " " + " 2" + " -12" +
                                    "  10" + "  1" + "-" + " 6");
    // Slot 10 keeps track 9, whose header is all zero and whose value is below 16, so it shows no
    // ghost suffix.
    EXPECT_EQ(view.slotRows[9], "   " "10" " " "FIXED009" " " "CHAN0000" " " "  " "   0" "   0");
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(slotFlagOf(t, 5, s), s == 3) << "slot " << s;
}

TEST_F(PatternViewTest, SlotFlagsComeFromFields12_7And11) {
    // Bits above slot 7 in the first field and above bit 1 in the second are set, to show they are
    // ignored. 0x55 sets bits 0, 2, 4 and 6, which are slots 9, 11, 13 and 15.
    setEntry(2, {{entryField::slotFlags1To7, 0x7f | 0x80},
                  {entryField::slotFlags8And16, 3 | 0xfc},
                  {entryField::slotFlags9To15, 0x55}});
    const PatternView view = patternView(t, 12, 2);
    const int want[17] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1};
    for (int s = 1; s <= 16; ++s) {
        EXPECT_EQ(slotFlagOf(t, 2, s), want[s] == 1) << "slot " << s;
        EXPECT_EQ(view.slotRows[static_cast<std::size_t>(s - 1)][0], want[s] ? '\x7f' : ' ') << "slot " << s;
    }
}

TEST_F(PatternViewTest, TransposeIsFlooredHalfOfTheDistanceFrom127) {
    const struct {
        int field5;
        const char* want;
    } cases[] = {{127, "pattern transpose:  0"}, {126, "pattern transpose: -1"}, {128, "pattern transpose:  0"},
                 {255, "pattern transpose:  64"}, {0, "pattern transpose: -64"}, {131, "pattern transpose:  2"}};
    for (const auto& c : cases) {
        setEntry(1, {{entryField::transpose, c.field5}});
        EXPECT_EQ(patternView(t, 12, 1).infoRows[1], c.want) << "field 5 = " << c.field5;
    }
}

TEST_F(PatternViewTest, UpbeatOfBarOne) {
    setEntry(1, {{entryField::upbeatHigh, 30}, {entryField::upbeatLow, 0}});
    EXPECT_EQ(patternView(t, 12, 1).infoRows[0], "   1 1 1  1  upbeat");
}

TEST_F(PatternViewTest, HeaderBytesShowAsSignedNumbersAndTheGhostSuffix) {
    const struct {
        std::initializer_list<std::pair<int, int>> bytes;
        std::string tail;  // columns 27 on
    } cases[] = {
        {{{headerByte::transpose, 128}, {headerByte::velocity, 129}}, " 128-127"},
        {{{headerByte::transpose, 255}, {headerByte::velocity, 0}}, "  -1   0"},
        {{{headerByte::ghostHigh, 0}, {headerByte::ghostLow, 15}}, "   0   0"},
        {{{headerByte::ghostHigh, 0}, {headerByte::ghostLow, 16}}, "   0   0  0- 1"},
        {{{headerByte::ghostHigh, 1}, {headerByte::ghostLow, 0}}, "   0   0 15- 1"},
        {{{headerByte::ghostHigh, 255}, {headerByte::ghostLow, 255}}, "   0   0094-16"},
    };
    for (const auto& c : cases) {
        // setHeader writes only the bytes it is given, so these four are cleared first to keep one
        // case from leaking into the next.
        for (const int b : {headerByte::transpose, headerByte::velocity, headerByte::ghostHigh, headerByte::ghostLow}) {
            t.trackHeader[b][9] = 0;
        }
        setHeader(9, c.bytes);
        const std::string row = slotRowOf(1);
        // Column 26 is where the row passes the channel: 3 mark columns, a 2-wide slot number, the
        // 8-character track name, the 8-character instrument name and a 2-wide channel, each with
        // a space between.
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
        setHeader(c.track, {{headerByte::kind, c.kind}});
        const std::string row = slotRowOf(1);
        // Short heads are padded with a space so that both sides compare exactly three characters.
        EXPECT_EQ(row.substr(0, 3), (c.head + " ").substr(0, 3)) << "kind " << c.kind << " track " << c.track;
    }
}

TEST_F(PatternViewTest, AnEmptyTrackNameShortensTheRowBy8) {
    t.slotTrack[1][12] = 150;  // no load has filled it
    EXPECT_EQ(slotRowOf(1), "  " + mark + " 1" " " "" " " "CHAN0000" " " "  " "   0" "   0");
    // Slot 2 still plays the named track 9, which gives the full 34-character row that slot 1
    // falls 8 short of.
    EXPECT_EQ(slotRowOf(2).size(), 34U);
}

TEST_F(PatternViewTest, AChannelAbove80HasNoInstrumentName) {
    setHeader(9, {{headerByte::channel, 81}});
    EXPECT_EQ(slotRowOf(1), "   " " 1" " " "FIXED009" " " "" " " "81" "   0" "   0");
    setHeader(9, {{headerByte::channel, 255}});
    // For channel 255 the two-character channel column, which starts at index 16 when the
    // instrument name is empty, does not hold the value's digits.
    EXPECT_EQ(slotRowOf(1).substr(16, 2), "I5");
}

TEST_F(PatternViewTest, Entry0ShowsPattern0WithoutFlags) {
    const PatternView view = patternView(t, 0, 0);
    EXPECT_EQ(view.number, "0");
    // All fields of entry 0 are zero, so field 5 = 0 gives the transpose of -64.
    EXPECT_EQ(view.infoRows, (std::vector<std::string>{"  -9 1 1  1  upbeat", "pattern transpose: -64"}));
    for (int s = 1; s <= 16; ++s) EXPECT_FALSE(slotFlagOf(t, 0, s));
}

// The form's side of the view: a song with a second entry that flags slots 1, 4 and 10 of
// pattern 7.
class PatternOnTheFormTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        // Transpose 255 shows as 64. flags12 = 9 sets bits 0 and 3, which are slots 1 and 4;
        // flags11 = 2 sets bit 1, which is slot 10.
        song.arrangement.push_back(writer::arrangeEntry({.pattern = 7, .transpose = 255, .flags11 = 2, .flags12 = 9}));
        song.patternNames[7] = "Seven";
        viewer.form.openPath(folder.write("A.SON", writer::write(song)));
    }
    test::TempFolder folder;
    test::Viewer viewer;
};

TEST_F(PatternOnTheFormTest, ClickingAnArrangementRowDrawsItsEntryAndItsFlags) {
    viewer.form.arrangementList.click(2);
    EXPECT_EQ(viewer.form.patternNumberBox.text(), "7");
    // The name is padded with spaces to eight characters.
    EXPECT_EQ(viewer.form.patternNameBox.text(), "Seven   ");
    EXPECT_EQ(viewer.form.patternInfoList.list(1), "pattern transpose:  64");
    for (int s = 1; s <= 16; ++s) EXPECT_EQ(viewer.form.slotFlagged(s), s == 1 || s == 4 || s == 10) << "slot " << s;
    viewer.form.arrangementList.click(0);
    for (int s = 1; s <= 16; ++s) EXPECT_FALSE(viewer.form.slotFlagged(s)) << "slot " << s;
}

TEST_F(PatternOnTheFormTest, DrawingTwiceGivesTheSameRowsAndDropsTheSelection) {
    viewer.form.arrangementList.click(2);
    const auto rows = viewer.form.slotList.rows();
    viewer.form.slotList.click(4);
    // Drawing entry 2 again rebuilds the same slot rows but clears the selection made by the click
    // on slot row 4.
    viewer.form.showPattern(7, 2);
    EXPECT_EQ(viewer.form.slotList.rows(), rows);
    EXPECT_EQ(viewer.form.slotList.listIndex(), -1);
}

}  // namespace
}  // namespace son
