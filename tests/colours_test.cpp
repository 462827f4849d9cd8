// The views' colours read on the grounds they are drawn on, light and dark alike.
#include <gtest/gtest.h>

#include <string>

#include "views/byte_map.h"
#include "views/colours.h"
#include "views/piano_roll.h"

namespace son {
namespace {

// Formats a colour as rgb(r,g,b) for failure messages.
std::string named(Rgb c) {
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

// Returns the two bases of the ground's range, the lightest and the darkest, from darkGrounds or
// lightGrounds.
const std::array<Rgb, 2>& groundsOf(Ground ground) { return ground == Ground::dark ? darkGrounds : lightGrounds; }

// The ratio is the lighter colour's relative luminance plus 0.05 over the darker's plus 0.05.
// White on black gives 1.05/0.05 = 21, the order of the two colours does not matter, and a colour
// on itself gives 1.
TEST(ContrastRatio, MeasuresAsTheGuidelinesDo) {
    const struct {
        Rgb a, b;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {0, 0, 0}, 21.0},         // either way round
        {{90, 90, 90}, {90, 90, 90}, 1.0},          // a colour on itself
        {{118, 118, 118}, {255, 255, 255}, 4.54},   // the lightest grey that reads on white
        {{0, 0, 255}, {255, 255, 255}, 8.59},
        {{255, 0, 0}, {255, 255, 255}, 4.00},
    };
    // The expected ratios are rounded to two places, hence the 0.01 tolerance.
    for (const auto& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << named(c.a) << " on " << named(c.b);
}

TEST(GroundBehind, IsDarkWhereTheTextIsTheLighter) {
    // The first argument is the ground and the second the text. White text on (42,42,42) makes a
    // dark ground.
    EXPECT_EQ(groundBehind({255, 255, 255}, {0, 0, 0}), Ground::light);
    EXPECT_EQ(groundBehind({240, 240, 240}, {35, 38, 41}), Ground::light);
    EXPECT_EQ(groundBehind({42, 42, 42}, {255, 255, 255}), Ground::dark);
    EXPECT_EQ(groundBehind({27, 30, 32}, {252, 252, 252}), Ground::dark);
}

// Each colour is checked against both ends of its ground's range: the lightest and the darkest
// base a desktop of that kind gives its views.
void expectReads(Rgb colour, Ground ground, double least, const std::string& what) {
    // Every base of the range must reach the least ratio, not an average of them.
    for (const Rgb base : groundsOf(ground)) {
        EXPECT_GE(contrastRatio(colour, base), least) << what << " " << named(colour) << " on " << named(base);
    }
}

class GroundTest : public testing::TestWithParam<Ground> {};

// Each byte class must read on both bases at textContrast, and at markContrast under the mark, hit
// and difference shades. This keeps marked bytes readable.
TEST_P(GroundTest, EveryByteClassReadsOnTheGroundAndUnderEveryMark) {
    const Ground ground = GetParam();
    const ViewShades& shades = shadesOn(ground);
    for (const ByteClassInfo& info : byteClasses) {
        const Rgb colour = classColour(info.cls, ground);
        expectReads(colour, ground, textContrast, info.words);
        for (const Rgb mark : {shades.mark, shades.hit, shades.difference}) {
            EXPECT_GE(contrastRatio(colour, mark), markContrast) << info.words << " on the mark " << named(mark);
        }
    }
}

TEST_P(GroundTest, TheViewsWordsReadOnTheGround) {
    const ViewShades& shades = shadesOn(GetParam());
    expectReads(shades.quietText, GetParam(), textContrast, "an offset");
    expectReads(shades.errorText, GetParam(), textContrast, "an error");
    expectReads(shades.warningText, GetParam(), textContrast, "a warning");
}

TEST_P(GroundTest, TheRollsKeysAndRulerRead) {
    const roll::Paint& paint = roll::paintOn(GetParam());
    // The roll's own background and key text must be judged the same kind of ground as the run's
    // parameter.
    EXPECT_EQ(groundBehind(paint.background, paint.keyText), GetParam());
    for (const Rgb ground : {paint.background, paint.whiteKey, paint.ruler}) {
        EXPECT_GE(contrastRatio(paint.keyText, ground), textContrast) << named(ground);
    }
    EXPECT_GE(contrastRatio(paint.blackKeyText, paint.blackKey), textContrast);
    // The play cursor and bar lines are marks, not words, so they need only markContrast.
    EXPECT_GE(contrastRatio(paint.playCursor, paint.background), markContrast);
    EXPECT_GE(contrastRatio(paint.barLine, paint.background), markContrast);
}

// The dark variants are lighter shades, not other colours: each class keeps the hue it is named for.
TEST(DarkVariants, KeepTheirClassesHue) {
    for (const ByteClassInfo& info : byteClasses) {
        const Rgb light = info.colour, dark = info.darkColour;
        // Names the channel that is strictly greatest; ties fall to green or blue.
        const auto strongest = [](Rgb c) { return c.red > c.green && c.red > c.blue ? 'r' : c.green > c.blue ? 'g' : 'b'; };
        if (info.cls != ByteClass::text) {
            EXPECT_EQ(strongest(light), strongest(dark)) << info.words;
        }
        // Each dark variant must give a greater ratio against Rgb{} than its light colour does.
        EXPECT_GT(contrastRatio(dark, Rgb{}), contrastRatio(light, Rgb{})) << info.words;
    }
}

// Names the two runs Light and Dark after their ground.
INSTANTIATE_TEST_SUITE_P(Grounds, GroundTest, testing::Values(Ground::light, Ground::dark),
                         [](const testing::TestParamInfo<Ground>& info) { return info.param == Ground::dark ? "Dark" : "Light"; });

}  // namespace
}  // namespace son
