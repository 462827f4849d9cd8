// The window's command line: the bytes of a name as the system gives them, one path at most, and
// a name that starts with a dash after "--".
#include <gtest/gtest.h>

#include "app/viewer_args.h"

namespace son {
namespace {

// Each case gives the arguments and the result they should yield. Fields a case leaves out stay
// false, so {"-h","A.SON"} expects path A.SON with only help set. A lone "-" counts as a path.
// After "--", even "--help" is taken as a file name, and a name whose bytes are not valid UTF-8
// comes back unchanged.
TEST(ViewerArgs, PathsAndOptions) {
    const struct {
        std::vector<std::string> args;
        // nullopt when no path is given.
        std::optional<std::string> path;
        bool help = false;
        bool quitWhenShown = false;
        bool noSettings = false;
    } cases[] = {
        {{}, std::nullopt},
        {{"A.SON"}, "A.SON"},
        {{"Caf\xE9.SON"}, "Caf\xE9.SON"},
        {{"--", "-dash.SON"}, "-dash.SON"},
        {{"-"}, "-"},
        {{"--help"}, std::nullopt, true},
        {{"-h", "A.SON"}, "A.SON", true},
        {{"--quit-when-shown", "A.SON"}, "A.SON", false, true},
        {{"--no-settings", "A.SON"}, "A.SON", false, false, true},
        {{"--", "--no-settings"}, "--no-settings"},
        {{"--", "--help"}, "--help"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseViewerArgs(c.args);
        // The printed arguments name the failing case, since the loop gives the cases no names.
        // The assert stops the test before std::get could throw on an error.
        ASSERT_TRUE(std::holds_alternative<ViewerArgs>(parsed)) << testing::PrintToString(c.args);
        const ViewerArgs& args = std::get<ViewerArgs>(parsed);
        EXPECT_EQ(args.path, c.path) << testing::PrintToString(c.args);
        EXPECT_EQ(args.help, c.help) << testing::PrintToString(c.args);
        EXPECT_EQ(args.quitWhenShown, c.quitWhenShown) << testing::PrintToString(c.args);
        EXPECT_EQ(args.noSettings, c.noSettings) << testing::PrintToString(c.args);
    }
}

// A word starting with a dash, when not after "--", is an unknown option, and the message shows
// how to open it as a file. More than one path is refused with the count. From three paths on,
// only the first two are listed before "...". A name with a blank or a control byte is quoted
// shell-style.
TEST(ViewerArgs, WrongCommandLinesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-dash.SON"}, "unknown option -dash.SON; a file whose name starts with a dash opens as: sonview -- -dash.SON"},
        {{"--colour"}, "unknown option --colour; a file whose name starts with a dash opens as: sonview -- --colour"},
        {{"A.SON", "B.SON"}, "one song file or folder at most, but 2 were given: A.SON, B.SON"},
        {{"A.SON", "b c", "D"}, "one song file or folder at most, but 3 were given: A.SON, 'b c', ..."},
        {{"-\x1b[2J"}, "unknown option '-'$'\\033''[2J'; a file whose name starts with a dash opens as: sonview -- '-'$'\\033''[2J'"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseViewerArgs(c.args);
        ASSERT_TRUE(std::holds_alternative<ArgsError>(parsed)) << testing::PrintToString(c.args);
        // The whole message must match exactly, so any change to its wording must be made here
        // too.
        EXPECT_EQ(std::get<ArgsError>(parsed).message, c.message);
    }
}

}  // namespace
}  // namespace son
