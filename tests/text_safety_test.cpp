// Song text that could drive a terminal: on a terminal every text subcommand writes it as the
// window shows it (valid UTF-8, no control code but line ends); through a pipe, the bytes.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "song/song_layout.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"
#include "views/shown_text.h"

namespace son {
namespace {

using test::DumpResult;
using test::sondump;

// The code points of UTF-8 text; a byte that is no UTF-8 gives -1.
std::vector<long> codePoints(const std::string& text) {
    std::vector<long> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size()) return {-1};
        long code = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return {-1};
            code = (code << 6) | (next & 0x3F);
        }
        points.push_back(code);
        i += static_cast<std::size_t>(more) + 1;
    }
    return points;
}

// What a terminal must never be sent: a byte that is no UTF-8, a C0 code but CR and LF, DEL or a
// C1 code. Returns the first one found, or -2.
long firstUnsafe(const std::string& text) {
    for (const long c : codePoints(text)) {
        if (c == '\r' || c == '\n') continue;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return c;
    }
    return -2;
}

TEST(ShownText, EachByteShowsAsItsCharacterOrItsGlyph) {
    const struct {
        std::uint8_t byte;
        char32_t shown;
    } cases[] = {{0, U'\u25E6'}, {1, U'\u25AB'},  {27, U'\u25AB'}, {31, U'\u25AB'}, {32, U' '},     {65, U'A'},
                 {126, U'~'},    {127, U'\u2302'}, {128, U'\u25AF'}, {155, U'\u25AF'}, {159, U'\u25AF'}, {160, U'\u00A0'},
                 {233, U'\u00E9'}, {255, U'\u00FF'}};
    for (const auto& c : cases) EXPECT_EQ(shownChar(c.byte), c.shown) << int{c.byte};
}

TEST(ShownText, EveryByteBecomesUtf8ThatATerminalCannotObey) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const LineEnds ends : {LineEnds::none, LineEnds::crlf, LineEnds::cr}) {
        const std::string shown = shownUtf8(all, ends);
        EXPECT_EQ(firstUnsafe(shown), -2) << static_cast<int>(ends);
        EXPECT_EQ(codePoints(shown).size(), 256U);
    }
}

TEST(ShownText, LineEndsStayLineEnds) {
    const struct {
        std::string bytes;
        LineEnds ends;
        std::string shown;
    } cases[] = {
        {"a\r\nb", LineEnds::crlf, "a\r\nb"},
        {"a\rb\nc", LineEnds::crlf, "a\u25ABb\u25ABc"},
        {"a\rb", LineEnds::cr, "a\nb"},
        {"a\nb", LineEnds::cr, "a\u25ABb"},
        {"a\r\nb", LineEnds::none, "a\u25AB\u25ABb"},
        {"Caf\xE9", LineEnds::none, "Caf\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownUtf8(c.bytes, c.ends), c.shown) << c.bytes;
}

// A song whose every kind of text holds what a terminal would obey.
class HostileTextTest : public testing::Test {
protected:
    static inline const std::string hostile = std::string("\x1b]0;PWNED\x07\x1b[2J") + '\0' + "\x85\x9b" + "1m\xff\x7f\xe9";

    void SetUp() override {
        writer::Song song = test::smallSong();
        song.textBlocks[0] = hostile;
        song.patternNames[1] = "\x1b[2J\x07p";
        song.channels[3].name = "\x1b[31m";
        song.arrangement = {writer::arrangeEntry({.pattern = 1, .text = "\x1b[1m\x9b\x07x"})};
        song.fixed[0].header = writer::trackHeader({.name = "\x1b]2;T\x07"});
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "\x1b[5m\x85"}),
                                           {writer::note(writer::barOne, 60), writer::endMarker()}}};
        song.slots[1][0] = writer::loadedTrackOffset(song, 0);
        path = folder.write("HOSTILE.SON", writer::write(song));
    }
    test::TempFolder folder;
    std::string path;
};

// Every subcommand that writes the song's text, with its arguments.
const std::vector<std::vector<std::string>> textCommands = {
    {"report"}, {"channels"}, {"arrangement"}, {"pattern", "1"}, {"events", "0"}, {"events", "17"}};

std::vector<std::string> withFile(std::vector<std::string> command, const std::string& path) {
    command.insert(command.begin() + 1, path);
    return command;
}

TEST_F(HostileTextTest, OnATerminalNoCommandSendsAControlCode) {
    for (const auto& command : textCommands) {
        for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--text=utf8"}}) {
            auto args = withFile(command, path);
            args.insert(args.end(), extra.begin(), extra.end());
            const DumpResult run = sondump(args, {.stdoutIsTerminal = true});
            ASSERT_EQ(run.status, 0) << args[0] << ": " << run.err;
            EXPECT_FALSE(run.out.empty()) << args[0];
            EXPECT_EQ(firstUnsafe(run.out), -2) << args[0];
        }
    }
}

TEST_F(HostileTextTest, ThroughAPipeOrAskedForRawEachCommandWritesTheBytes) {
    for (const auto& command : textCommands) {
        const auto args = withFile(command, path);
        const std::string piped = sondump(args).out;
        auto raw = args;
        raw.push_back("--text=raw");
        EXPECT_EQ(sondump(raw, {.stdoutIsTerminal = true}).out, piped) << args[0];
        auto utf8 = args;
        utf8.push_back("--text=utf8");
        // Event rows hold no text of the song: they read the same either way.
        EXPECT_EQ(sondump(utf8).out == piped, args[0] == "events") << args[0];
    }
    EXPECT_NE(sondump({"report", path}).out.find(hostile), std::string::npos);
}

TEST_F(HostileTextTest, TheReportShowsItsTextsAsTheirCharacters) {
    const std::string shown = sondump({"report", path}, {.stdoutIsTerminal = true}).out;
    EXPECT_NE(shown.find("\u25AB]0;PWNED\u25AB\u25AB[2J\u25E6\u25AF\u25AF1m\u00FF\u2302\u00E9"), std::string::npos);
    EXPECT_NE(shown.find("\r\n"), std::string::npos);
}

TEST_F(HostileTextTest, TheChannelCaptionEndsItsLinesForATerminal) {
    const std::string raw = sondump({"channels", path}).out;
    const std::string shown = sondump({"channels", path, "--text", "utf8"}).out;
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\r'), std::count(shown.begin(), shown.end(), '\n'));
    EXPECT_EQ(shown.find('\r'), std::string::npos);
}

// What the real program writes to a real pseudo-terminal, its output and its errors alike (and
// whatever the libraries it loads print there), and how it ended.
struct OnTerminal {
    std::string shown;
    int status = -1;
};

OnTerminal onARealTerminal(const std::vector<std::string>& args) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return {};
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>("sondump")};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(SONVIEW_SONDUMP, argv.data());
        ::_exit(127);
    }
    OnTerminal run;
    char buffer[4096];
    // The terminal reports an error once the program has gone.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) run.shown.append(buffer, static_cast<std::size_t>(n));
    ::close(terminal);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// The real program on a real pseudo-terminal: it finds the terminal itself.
TEST_F(HostileTextTest, OnARealTerminalTheProgramSendsNoControlCode) {
    for (const auto& command : textCommands) {
        const auto args = withFile(command, path);
        const OnTerminal run = onARealTerminal(args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_FALSE(run.shown.empty()) << args[0];
        EXPECT_EQ(firstUnsafe(run.shown), -2) << args[0] << ": " << run.shown;
    }
}

// Other ways to a terminal: the terminal named by -o, and the messages of the synthesizer and
// its SoundFont loaders about a file named with control bytes. A refusal each, said plainly.
TEST_F(HostileTextTest, NoOtherPathTakesSongBytesOrNamesToTheTerminal) {
    const std::string font = folder.write("x\x1b]0;PWNED\x07\n.sf2", {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'D', 'L', 'S', ' ', 'x'});
    const std::vector<std::vector<std::string>> cases = {
        {"midi", path, "--entry", "1", "-o", "/dev/tty"},
        {"midi", path, "17", "-o", "/dev/stdout"},
        {"render", path, "17", "-o", "/dev/tty"},
        {"render", path, "17", "-o", folder.path() + "/out.wav", "--soundfont", font},
    };
    for (const auto& args : cases) {
        const OnTerminal run = onARealTerminal(args);
        EXPECT_GE(run.status, 2) << args.back();
        EXPECT_NE(run.shown.find("sondump: "), std::string::npos) << args.back();
        EXPECT_EQ(firstUnsafe(run.shown), -2) << args.back() << ": " << run.shown;
    }
}

// JSON holds control characters only escaped, the C1 ones (U+0080 to U+009F, which terminals obey
// as they do ESC) as much as C0, whichever command writes it.
TEST_F(HostileTextTest, JsonEscapesEveryControlCharacter) {
    const std::string named = folder.write("c1\xc2\x9b" "2J\xc2\x9d" "0;T\x07.SON", writer::write(test::smallSong()));
    const std::vector<std::vector<std::string>> cases = {
        {"scan", named, "--json"}, {"check", named, "--json"}, {"diff", named, path, "--json"}, {"notes", path, "--entry", "1", "--json"}};
    for (const auto& args : cases) {
        const DumpResult run = sondump(args);
        EXPECT_FALSE(run.out.empty()) << args[0];
        EXPECT_EQ(firstUnsafe(run.out), -2) << args[0] << ": " << run.out;
        if (args[0] != "notes") {
            EXPECT_NE(run.out.find("\\u009b"), std::string::npos) << args[0] << ": " << run.out;
        }
    }
}

TEST_F(HostileTextTest, AWrongTextModeIsAUsageError) {
    const DumpResult run = sondump({"report", path, "--text", "ascii"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "sondump: --text takes auto, utf8 or raw, not ascii\n");
}

}  // namespace
}  // namespace son
