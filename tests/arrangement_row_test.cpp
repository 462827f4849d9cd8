// Rows of the arrangement list, built from an entry's fields.
#include <gtest/gtest.h>

#include "song/song_layout.h"
#include "views/arrangement_row.h"

namespace son {
namespace {

using namespace layout;
using namespace layout::entryField;

// One case of the table: fields written into entry 1 over the defaults, the nine text characters,
// and the exact row arrangeRow must return; name doubles as the printed parameter and the
// generated test name.
struct RowCase {
    const char* name;
    // Written after the defaults in BuildsTheRow, so a case that lists startMid or upbeatHigh
    // replaces the bar-1 value; each value is cast to one stored byte, so 255 in Nest255 is kept
    // as is.
    std::vector<std::pair<int, int>> fields;  // field number, stored value
    // Read one character per field for entryTextLength positions; the case with embedded code-0
    // bytes builds it with an explicit length, since a literal would stop at the first '\0'.
    std::string text;                         // fields 13..21
    std::string want;
};

// Returns its argument unchanged as a std::string; the cases that hold escaped high-bit bytes pass
// their text through it.
std::string with(std::string s) { return s; }

// GoogleTest calls this to print a parameter, so failures show the case name instead of a dump of
// the struct's bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ArrangementRowTest : public testing::TestWithParam<RowCase> {
protected:
    // Fresh tables per case, so no field set by one case is seen by the next; pattern 12 gets a
    // known eight-character name for the cases that show a name in place of the text.
    void SetUp() override {
        tables = makeSongTables();
        tables->patternName[12] = "ABCDEFGH";
    }
    std::unique_ptr<SongTables> tables;
};

TEST_P(ArrangementRowTest, BuildsTheRow) {
    const RowCase& c = GetParam();
    // Entry 1 is the one under test here; entry 0 is checked on its own in ArrangementRow0.
    const int n = 1;
    // Baseline entry: in the table, upbeatHigh 29 with upbeatLow 255 (one below 30 and 0) gives a
    // '-' after the position, and upbeatLow 1 gives '+'.
    tables->arrange[startHigh][n] = 0;
    tables->arrange[startMid][n] = 30;    // bar 1 unless a case says otherwise
    tables->arrange[upbeatHigh][n] = 30;  // upbeat 7680
    for (const auto& [field, value] : c.fields) tables->arrange[field][n] = static_cast<std::uint8_t>(value);
    for (int k = 0; k < entryTextLength; ++k) {
        tables->arrange[textFirst + k][n] = static_cast<std::uint8_t>(c.text[static_cast<std::size_t>(k)]);
    }
    // The whole string is compared, so padding, column widths and the trailing pattern column are
    // all checked.
    EXPECT_EQ(arrangeRow(*tables, n), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ArrangementRowTest,
    testing::Values(
        RowCase{"PatternNameInsteadOfText", {{pattern, 12}}, "pattern: ", "   1 1 1 ABCDEFGH   12"},
        RowCase{"EarlyUpbeatAndHighBitText",
                {{pattern, 3}, {startMid, 29}, {startLow, 160}, {nesting, 1}, {upbeatHigh, 27}, {upbeatLow, 88}},
                with("\xC3horus A "),
                "   0 4 3-Chorus A      3"},
        RowCase{"UpbeatOneBeforeBarOne", {{upbeatHigh, 29}, {upbeatLow, 255}}, "Verse    ", "   1 1 1-" "Verse    " "  " " 0"},
        RowCase{"UpbeatOneAfterBarOne", {{upbeatLow, 1}}, "Verse    ", "   1 1 1+" "Verse    " "  " " 0"},
        RowCase{"HighNibbleOfField2Ignored", {{startHigh, 30}}, "Verse    ", "1195 3 3 " "Verse    " "  " " 0"},
        RowCase{"Field2Of14SameAs30", {{startHigh, 14}}, "Verse    ", "1195 3 3 " "Verse    " "  " " 0"},
        RowCase{"StartTickZero", {{startMid, 0}}, "Verse    ", "  -9 1 1 " "Verse    " "  " " 0"},
        RowCase{"Pattern100WithoutName", {{pattern, 100}}, "pattern: ", "   1 1 1 " " " "  " ":0"},
        RowCase{"Nest255", {{nesting, 255}}, "Verse    ", "   1 1 1 Verse    " + std::string(512, ' ') + " 0"},
        RowCase{"PatternMarkWithHighBits", {{pattern, 12}}, with("p\xE1ttern\xBA "), "   1 1 1 ABCDEFGH   12"},
        RowCase{"CapitalPIsNoMark", {{pattern, 12}}, "Pattern: ", "   1 1 1 " "Pattern: " "  " "12"},
        RowCase{"NoBlankAfterColonIsNoMark", {{pattern, 12}}, "pattern:x", "   1 1 1 " "pattern:x" "  " "12"},
        RowCase{"ZeroAnd128BecomeCode0", {}, std::string("A\0\x80" "BCDEFG", 9),
                "   1 1 1 A" + std::string(2, '\0') + "BCDEFG" "  " " 0"}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

TEST(ArrangementRow0, IsNineBlanksNineCode0sTwoBlanksAndZero) {
    auto tables = makeSongTables();
    // The nine code-0 bytes are built with a count, since a string literal would end at its first
    // '\0'.
    EXPECT_EQ(arrangeRow(*tables, 0), std::string(9, ' ') + std::string(9, '\0') + "   0");
}

// The heading's words stand over the columns they name, in a row of an entry that is not nested.
TEST_F(ArrangementRowTest, HeadingStandsOverItsColumns) {
    tables->arrange[pattern][1] = 12;
    tables->arrange[startMid][1] = 30;
    tables->arrange[upbeatHigh][1] = 30;
    const std::string text = "Verse 12 ";
    for (int k = 0; k < entryTextLength; ++k) tables->arrange[textFirst + k][1] = static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)]);
    const std::string row = arrangeRow(*tables, 1);
    const std::string_view heading = arrangeHeading;
    // Each column's offset is found by searching the heading for its word, so the row fails
    // whenever a column does not start under its heading word.
    EXPECT_EQ(row.substr(heading.find("Position"), 8), "   1 1 1");
    EXPECT_EQ(row.substr(heading.find("Text"), text.size()), text);
    // substr with no length takes the rest of the row, so the pattern number must also be the
    // row's last column.
    EXPECT_EQ(row.substr(heading.find("Pat")), " 12");
}

}  // namespace
}  // namespace son
