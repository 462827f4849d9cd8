// A comparison's differences as table rows: each side's value or "none", the field as each file
// names it, and where the difference lies in each file.
#include <gtest/gtest.h>

#include "views/difference_table.h"

namespace son {
namespace {

// Builds one side of a difference whose place runs three bytes from first; the expected rows below
// print the offset as first minus one in hex, so 100 gives 0x0063 and 5120 gives 0x13FF.
DifferenceSide side(const std::string& field, const std::string& value, std::int64_t first) {
    return {field, value, {first, first + 3}};
}

// The field is printed once, and when the second file names it otherwise its name follows in "(B:
// ...)"; a missing side reads "none" and drops out of the position; a place shared by both sides
// is printed once.
TEST(DifferenceRow, ShowsEachSideAndWhereItLies) {
    const struct {
        const char* name;
        Difference difference;
        DifferenceRow expected;
    } cases[] = {
        {"the same place in both",
         {side("pattern name 2", "'Second  '", 100), side("pattern name 2", "'Middle  '", 100)},
         {"pattern name 2", "'Second  '", "'Middle  '", "A position 100, offset 0x0063", {}}},
        {"a field the second file places elsewhere",
         {side("track 3, name", "'Bass    '", 5000), side("track 3, name", "'Lead    '", 5120)},
         {"track 3, name", "'Bass    '", "'Lead    '", "A position 5000, offset 0x1387; B position 5120, offset 0x13FF", {}}},
        {"a record the second file names otherwise",
         {side("track 4, event 2", "Note 60", 7000), side("track 4, end marker", "End", 7000)},
         {"track 4, event 2 (B: track 4, end marker)", "Note 60", "End", "A position 7000, offset 0x1B57", {}}},
        {"a record only the first file holds",
         {side("track 9", "a header and 3 events", 9000), std::nullopt},
         {"track 9", "a header and 3 events", "none", "A position 9000, offset 0x2327", {}}},
        {"a record only the second file holds",
         {std::nullopt, side("track 9", "a header and 5 events", 9100)},
         {"track 9", "none", "a header and 5 events", "B position 9100, offset 0x238B", {}}},
    };
    // The expected rows leave whole empty; each row's whole is checked against differenceText of
    // the same difference instead.
    for (const auto& c : cases) {
        const DifferenceRow row = differenceRow(c.difference);
        EXPECT_EQ(row.field, c.expected.field) << c.name;
        EXPECT_EQ(row.a, c.expected.a) << c.name;
        EXPECT_EQ(row.b, c.expected.b) << c.name;
        EXPECT_EQ(row.position, c.expected.position) << c.name;
        // The whole line, as sondump diff prints it, for the row's tooltip.
        EXPECT_EQ(row.whole, differenceText(c.difference)) << c.name;
    }
}

// Rows follow the order they are given, not field or position: "b" at 20 stays before "a" at 10,
// and no differences give no rows.
TEST(DifferenceRows, KeepTheComparisonsOrder) {
    const std::vector<Difference> differences = {{side("b", "1", 20), side("b", "2", 20)},
                                                 {side("a", "1", 10), side("a", "2", 10)}};
    const std::vector<DifferenceRow> rows = differenceRows(differences);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].field, "b");
    EXPECT_EQ(rows[1].field, "a");
    EXPECT_TRUE(differenceRows({}).empty());
}

}  // namespace
}  // namespace son
