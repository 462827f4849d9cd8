// sondump's colours: when it colours, how deep, and that the coloured rows are the plain rows
// with only escapes added.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "sondump/map_colours.h"
#include "sondump/sondump.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

// One row of the useColour table; its name becomes the test's name through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct WhenCase {
    const char* name;
    ColourWhen when;
    Terminal terminal;
    bool coloured;
};

// googletest finds this PrintTo by argument-dependent lookup, so a failing case is shown by its
// name rather than as the struct's raw bytes.
void PrintTo(const WhenCase& c, std::ostream* os) { *os << c.name; }

class UseColourTest : public testing::TestWithParam<WhenCase> {};

TEST_P(UseColourTest, Decides) { EXPECT_EQ(useColour(GetParam().when, GetParam().terminal), GetParam().coloured); }

// The designated initialiser leaves every other Terminal field at its default, so noColor and
// colorTerm are unset here.
const Terminal tty{.stdoutIsTerminal = true, .term = "xterm-256color"};

// The cases set the order of the rules: always wins over a pipe and over noColor, and never wins
// over a terminal. Automatic colours only on a terminal whose term is not "dumb" and whose noColor
// is unset or empty, since the empty noColor case still expects colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, UseColourTest,
    testing::Values(WhenCase{"AlwaysIntoAPipe", ColourWhen::always, {}, true},
                    WhenCase{"AlwaysWithNoColor", ColourWhen::always, {.noColor = "1"}, true},
                    WhenCase{"NeverOnATerminal", ColourWhen::never, tty, false},
                    WhenCase{"AutoOnATerminal", ColourWhen::automatic, tty, true},
                    WhenCase{"AutoIntoAPipe", ColourWhen::automatic, {.term = "xterm"}, false},
                    WhenCase{"AutoWithNoColor", ColourWhen::automatic, {.stdoutIsTerminal = true, .noColor = "1", .term = "xterm"}, false},
                    WhenCase{"AutoWithAnEmptyNoColor", ColourWhen::automatic, {.stdoutIsTerminal = true, .noColor = "", .term = "xterm"}, true},
                    WhenCase{"AutoOnADumbTerminal", ColourWhen::automatic, {.stdoutIsTerminal = true, .term = "dumb"}, false}),
    [](const testing::TestParamInfo<WhenCase>& info) { return std::string(info.param.name); });

// Only colorTerm "truecolor" or "24bit" gives true colour; an empty colorTerm or any other word
// falls back to sixteen colours.
TEST(ColourDepth, TrueColourOnlyWhereAnnounced) {
    EXPECT_EQ(colourDepth({.colorTerm = "truecolor"}), ColourDepth::trueColour);
    EXPECT_EQ(colourDepth({.colorTerm = "24bit"}), ColourDepth::trueColour);
    EXPECT_EQ(colourDepth({.colorTerm = ""}), ColourDepth::sixteen);
    EXPECT_EQ(colourDepth({.colorTerm = "yes"}), ColourDepth::sixteen);
}

// Text gets no escape at either depth, so plain text passes through untouched; control and
// controlHi share one sixteen-colour escape.
TEST(ColourEscape, EachClassInItsColourTextInTheTerminalsOwn) {
    EXPECT_EQ(colourEscape(ByteClass::control, ColourDepth::trueColour), "\x1b[38;2;0;137;0m");
    EXPECT_EQ(colourEscape(ByteClass::top, ColourDepth::trueColour), "\x1b[38;2;237;0;0m");
    EXPECT_EQ(colourEscape(ByteClass::upper, ColourDepth::trueColour), "\x1b[38;2;64;102;255m");
    EXPECT_EQ(colourEscape(ByteClass::control, ColourDepth::sixteen), "\x1b[32m");  // the terminal's green
    EXPECT_EQ(colourEscape(ByteClass::controlHi, ColourDepth::sixteen), "\x1b[32m");
    EXPECT_EQ(colourEscape(ByteClass::top, ColourDepth::sixteen), "\x1b[31m");    // its red
    EXPECT_EQ(colourEscape(ByteClass::upper, ColourDepth::sixteen), "\x1b[34m");  // its blue
    EXPECT_EQ(colourEscape(ByteClass::text, ColourDepth::trueColour), "");
    EXPECT_EQ(colourEscape(ByteClass::text, ColourDepth::sixteen), "");
}

// A terminal's ground may be black or white: the true colours read on both.
TEST(ColourEscape, TrueColoursReadOnBlackAndOnWhite) {
    // Text is skipped because it has no terminal colour of its own. Each other class must reach
    // textContrast against both grounds.
    for (const ByteClassInfo& info : byteClasses) {
        if (info.cls == ByteClass::text) continue;
        for (const Rgb ground : {Rgb{0, 0, 0}, Rgb{255, 255, 255}}) {
            EXPECT_GE(contrastRatio(info.terminalColour, ground), textContrast) << info.words;
        }
    }
}

// Removes SGR sequences (ESC, '[', digits and semicolons, then 'm'), which covers both the
// sixteen-colour forms and the 38;2;r;g;b forms.
std::string withoutEscapes(const std::string& s) { return std::regex_replace(s, std::regex("\x1b\\[[0-9;]*m"), ""); }

TEST(ColouredMapRows, AreThePlainRowsWithEscapes) {
    std::vector<std::uint8_t> bytes;
    // i * 37 wraps modulo 256, and 37 shares no factor with 256, so every byte value appears among
    // the 1000 bytes and every class is met. For example, i = 7 gives 259, stored as 3.
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37));
    const ByteMapModel map(100, bytes);
    const auto plain = mapTextRows(map);
    const auto coloured = colouredMapRows(map, ColourDepth::sixteen);
    // Equal row counts show that colouring never splits or joins rows.
    ASSERT_EQ(coloured.size(), plain.size());
    for (std::size_t r = 0; r < plain.size(); ++r) EXPECT_EQ(withoutEscapes(coloured[r]), plain[r]) << "row " << r;
}

TEST(ColouredMapRows, ColourOnlyWhereTheClassChangesAndResetAtTheEnd) {
    // Bytes 1 and 2 share a class, so one escape covers both. Byte 200 switches to red and shows
    // as 'C'. The return to text emits a reset instead of a colour.
    const ByteMapModel map(1, {'H', 'i', 1, 2, 200, 'o'});
    EXPECT_EQ(colouredMapRows(map, ColourDepth::sixteen).front(), "Hi\x1b[32m12\x1b[31mC\x1b[0mo");
    // A row that ends inside a coloured run still gets a closing reset, so the colour does not
    // carry into the next line.
    EXPECT_EQ(colouredMapRows(ByteMapModel(1, {0}), ColourDepth::sixteen).front(), "\x1b[32m0\x1b[0m");
}

class SondumpColourTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        song.textBlocks[0] = std::string("Hi") + '\0';
        path = folder.write("C.SON", writer::write(song));
    }
    // Runs the bytes command on page 12 with the given extra words. A non-zero exit fails the test
    // and prints stderr.
    std::string bytes(const std::vector<std::string>& extra, const Terminal& terminal) {
        std::vector<std::string> args = {"bytes", path, "--page", "12"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(runSondump(args, out, err, terminal), 0) << err.str();
        return out.str();
    }
    test::TempFolder folder;
    std::string path;
};

TEST_F(SondumpColourTest, ColourChangesNothingButTheEscapes) {
    const std::string plain = bytes({"--color=never"}, tty);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_EQ(bytes({}, {}), plain);  // auto into a pipe
    EXPECT_EQ(bytes({}, {.stdoutIsTerminal = true, .noColor = "1", .term = "xterm"}), plain);
    EXPECT_EQ(bytes({}, {.stdoutIsTerminal = true, .term = "dumb"}), plain);
    const std::string coloured = bytes({"--color=always"}, {});
    EXPECT_NE(coloured, plain);
    EXPECT_EQ(withoutEscapes(coloured), plain);
    EXPECT_EQ(bytes({}, tty), coloured);
    // Only with colorTerm announcing true colour does the output switch to the 24-bit escape for
    // control bytes.
    EXPECT_NE(bytes({"--color=always"}, {.colorTerm = "truecolor"}).find("\x1b[38;2;0;137;0m"), std::string::npos);
}

TEST_F(SondumpColourTest, JsonAndUnknownWordsAreUnchanged) {
    EXPECT_EQ(bytes({"--json", "--color=always"}, tty).find('\x1b'), std::string::npos);
    std::ostringstream out, err;
    // An unknown --color word gives exit status 2, the same status other tests in this document
    // expect when sondump refuses its arguments.
    EXPECT_EQ(runSondump({"bytes", path, "--page", "1", "--color=sometimes"}, out, err), 2);
}

}  // namespace
}  // namespace son
