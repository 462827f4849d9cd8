// Numbers, digit fields, signed bytes, tick counts, musical positions and note names.
#include <gtest/gtest.h>

#include <limits>

#include "song/song_records.h"
#include "text/field_text.h"

namespace son {
namespace {

// The text a helper gave, worked out as the cases are built, and the text it must equal.
struct TextCase {
    std::string got;
    std::string want;
};

// Prints the wanted text in quotes, so a failing case is named by it.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.want << '"'; }

class FieldTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(FieldTextTest, GivesTheExactText) { EXPECT_EQ(GetParam().got, GetParam().want); }

// Numbers carry a leading space or minus, even at the int64 limits; rightField pads on the left
// and keeps the last characters, so 4094 in three places is "094"; digitPair writes '0' plus the
// tens, so 100 gives ':' and 255 gives 'I'.
INSTANTIATE_TEST_SUITE_P(
    Helpers, FieldTextTest,
    testing::Values(
        TextCase{numText(0), " 0"}, TextCase{numText(-1), "-1"}, TextCase{numText(100), " 100"},
        TextCase{numText(42), " 42"}, TextCase{numText(-9), "-9"},
        TextCase{numText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        TextCase{numText(std::numeric_limits<std::int64_t>::max()), " 9223372036854775807"},
        TextCase{[] {
                     // Builds "x", then "-5", then the last three characters "def", then " 3" with
                     // its zero tens blanked.
                     std::string row = "x";
                     appendNum(row, -5);
                     appendRightField(row, "abcdef", 3);
                     appendDigitPair(row, 3, Blanking::blankTens);
                     return row;
                 }(),
                 "x-5def 3"},
        TextCase{digitPair(0, Blanking::blankZero), "  "}, TextCase{digitPair(0, Blanking::blankTens), " 0"},
        TextCase{digitPair(0, Blanking::blankNone), "00"}, TextCase{digitPair(7, Blanking::blankNone), "07"},
        TextCase{digitPair(12, Blanking::blankTens), "12"}, TextCase{digitPair(48, Blanking::blankTens), "48"},
        TextCase{digitPair(100, Blanking::blankTens), ":0"}, TextCase{digitPair(10, Blanking::blankZero), "10"},
        TextCase{digitPair(7, Blanking::blankZero), " 7"}, TextCase{digitPair(255, Blanking::blankZero), "I5"},
        TextCase{rightField("", 3), "   "}, TextCase{rightField(numText(-127), 4), "-127"},
        TextCase{rightField(numText(128), 4), " 128"}, TextCase{rightField(numText(1356), 4), "1356"},
        TextCase{rightField(numText(4094), 3), "094"},
        TextCase{barBeatText(musicalPos(7680)), "   1 1 1"}, TextCase{eventPosText(musicalPos(7680)), "   1 1 1  1 "},
        TextCase{upbeatPosText(musicalPos(7680)), "   1 1 1  1"}, TextCase{barBeatText(musicalPos(0)), "  -9 1 1"},
        TextCase{eventPosText(musicalPos(0)), "  -9 1 1  1 "}, TextCase{upbeatPosText(musicalPos(0)), "  -9 1 1  1"},
        TextCase{barBeatText(musicalPos(1048575)), "1356 2 2"},
        TextCase{eventPosText(musicalPos(1048575)), "1356 2 2 16 "},
        TextCase{upbeatPosText(musicalPos(1048575)), "1356 2 2 16"}));

// 0 to 128 stand as they are; 129 to 255 have 256 taken off.
TEST(SignedByte, RunsFromMinus127To128) {
    EXPECT_EQ(signedByte(0), 0);
    EXPECT_EQ(signedByte(128), 128);
    EXPECT_EQ(signedByte(129), -127);
    EXPECT_EQ(signedByte(255), -1);
}

// The first argument is the high byte: ticks16(30, 0) is 30 * 256 = 7680, and ticks20 keeps only
// its low four bits, so 30 and 14 both give 14 * 65536 = 917504.
TEST(Ticks, OnlyTheLowNibbleOfTheHighByteCounts) {
    EXPECT_EQ(ticks20(255, 255, 255), 1048575);
    EXPECT_EQ(ticks20(30, 0, 0), ticks20(14, 0, 0));
    EXPECT_EQ(ticks20(14, 0, 0), 917504);
    EXPECT_EQ(ticks16(255, 255), 65535);
    EXPECT_EQ(ticks16(30, 0), 7680);
}

TEST(MusicalPosition, FollowsTheGrid) {
    const struct {
        std::int32_t t;
        MusicalPos want;
    } cases[] = {{0, {-9, 1, 1, 1}},   {7680, {1, 1, 1, 1}},       {7728, {1, 1, 2, 1}},
                 {7584, {0, 4, 3, 1}}, {7679, {0, 4, 4, 48}},      {1048575, {1356, 2, 2, 16}}};
    for (const auto& c : cases) EXPECT_EQ(musicalPos(c.t), c.want) << "tick " << c.t;
}

TEST(Floors, GoTowardMinusInfinity) {
    EXPECT_EQ(floorDiv(-1, 2), -1);
    EXPECT_EQ(floorDiv(-127, 2), -64);
    EXPECT_EQ(floorDiv(1, 2), 0);
    EXPECT_EQ(floorMod(-1, 16), 15);
}

TEST(NoteName, CoversNotes0To131AndLeavesTheRestEmpty) {
    const struct {
        int n;
        const char* want;
    } cases[] = {{60, " C3"}, {0, " C."}, {12, " C/"}, {23, " B/"}, {61, "C#3"}, {131, " B8"}, {132, ""}, {255, ""}};
    for (const auto& c : cases) EXPECT_EQ(noteName(c.n), c.want) << "note " << c.n;
    EXPECT_EQ(noteName(-1), "");
    EXPECT_EQ(noteLetters[1], "C#");
    // Compiles only if noteName can run at compile time.
    static_assert(noteName(61) == "C#3", "the table is made as the program compiles");
}

}  // namespace
}  // namespace son
