// sondump check: the verdict on one file, with the reason and its place, and the exit status a
// script branches on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;
using test::sondump;

// Returns a copy of the written song truncated to its first length bytes, so a case can hold a
// file cut at a chosen place.
Bytes cut(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

// One file and what check must say of it: the exit status, the verdict word after "path: " on the
// line, a phrase the line must hold, and the position the JSON must give, if any.
struct CheckCase {
    const char* name;
    std::function<Bytes()> bytes;
    int status;
    std::string verdict;
    std::string says;
    std::optional<std::int64_t> position;
};

// Lets gtest print a failing case by its name instead of by its members.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

Song songWithTrack() {
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "t"}), {note(barOne, 60), endMarker()}}};
    return song;
}

// The offset as hex tools count it: the position less one.
std::string offsetOf(std::int64_t position) {
    char text[16];
    // For 23213 this gives 0x5AAC, from 23212; the format keeps at least four upper-case hex
    // digits.
    std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(position - 1));
    return text;
}

class SondumpCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(SondumpCheckTest, GivesTheVerdictTheReasonAndThePlace) {
    const CheckCase& c = GetParam();
    test::TempFolder folder;
    // Each case writes its song afresh under the same name, so the path in the expected prefix is
    // known.
    const std::string path = folder.write("SONG.SON", c.bytes());
    const auto line = sondump({"check", path});
    EXPECT_EQ(line.status, c.status);
    // rfind at 0 tests that the line starts with the path, the verdict and a colon.
    EXPECT_EQ(line.out.rfind(path + ": " + c.verdict + ": ", 0), 0U) << line.out;
    EXPECT_NE(line.out.find(c.says), std::string::npos) << line.out;
    const auto json = sondump({"check", path, "--json"});
    EXPECT_EQ(json.status, c.status);
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["status"], c.verdict);
    // Only a refusal tied to one place carries a position; for the other verdicts the key must be
    // absent.
    if (c.position) {
        EXPECT_EQ(j["position"], *c.position);
        EXPECT_EQ(j["offset"], offsetOf(*c.position));
    } else {
        EXPECT_FALSE(j.contains("position"));
    }
}

// A cut at 23200 bytes ends before the track header at position 23213, so the file is only warned
// of; a cut at 23260 ends inside that track, which then lacks its end marker. 100 zero bytes are
// fewer than the fixed blocks need.
INSTANTIATE_TEST_SUITE_P(
    Files, SondumpCheckTest,
    testing::Values(CheckCase{"Loads", [] { return write(songWithTrack()); }, 0, "ok", "1 entries, 1 tracks, 2 events", {}},
                    CheckCase{"CutBeforeItsTracks", [] { return cut(write(songWithTrack()), 23200); }, 0, "warn",
                              "it may be cut short", {}},
                    CheckCase{"CutInsideATrack", [] { return cut(write(songWithTrack()), 23260); }, 1, "refused",
                              "track 17 (header at position 23213, offset 0x5AAC) has no end marker", 23213},
                    CheckCase{"TooShort", [] { return Bytes(100, 0); }, 1, "refused", "too short for a song file", {}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A kernel's file reports a length of 0 and yet holds bytes: refused with that reason, by every
// command that reads a file, never taken for an empty one.
TEST(SondumpKernelFileTest, IsRefusedAsALengthUnknownBeforeItIsRead) {
    const std::string path = "/proc/self/status";
    // The test is skipped where no such file exists.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " here";
    const std::string reason = "reports a length of 0 but holds bytes";
    const auto check = sondump({"check", path});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(reason), std::string::npos) << check.out;
    // The bytes command refuses it even with --unchecked --all, and says so on stderr, not stdout.
    const auto raw = sondump({"bytes", path, "--unchecked", "--all"});
    EXPECT_EQ(raw.status, 1);
    EXPECT_NE(raw.err.find(reason), std::string::npos) << raw.err;
}

}  // namespace
}  // namespace son
