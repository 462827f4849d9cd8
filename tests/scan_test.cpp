// sondump scan over a folder of good songs, damaged songs, a FIFO, a folder named like a song and
// a loop of links: one line each, in order, special files never opened, and the right status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <filesystem>

#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "test_support/open_watch.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;

using test::DumpResult;
using test::linesOf;

DumpResult scan(const std::vector<std::string>& args, const Terminal& terminal = {}) {
    std::vector<std::string> words = {"scan"};
    words.insert(words.end(), args.begin(), args.end());
    return test::sondump(words, terminal);
}

class ScanTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "t"}),
                                           {writer::note(writer::barOne, 60), writer::endMarker()}}};
        good = writer::write(song);
        (void)folder.write("A.SON", good);
        fs::create_directory(root() + "/sub");
        (void)folder.write("sub/b.son", writer::write(test::smallSong()));
        (void)folder.write("C.SON", {1, 2, 3});
        (void)folder.write("notes.txt", {1});
        ASSERT_EQ(::mkfifo((root() + "/F.SON").c_str(), 0600), 0);
        fs::create_directory(root() + "/dir.SON");
        fs::create_directory_symlink(root(), root() + "/sub/loop");
    }
    std::string root() const { return folder.path(); }

    test::TempFolder folder;
    writer::Bytes good;
};

TEST_F(ScanTest, OneLineForEachSongFileInOrder) {
    const DumpResult run = scan({root()});
    EXPECT_EQ(run.status, 1);
    const std::string length = std::to_string(good.size());
    const auto smallLength = static_cast<std::int64_t>(writer::write(test::smallSong()).size());
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{
                  root() + "/A.SON: ok: 1 entries, 1 tracks, 2 events, " + length + " bytes",
                  root() + "/C.SON: refused: is 3 bytes long, too short for a song file (its fixed blocks take 8382 bytes)",
                  root() + "/F.SON: refused: is a FIFO, not a song file",
                  root() + "/sub/b.son: warn: 1 entries, 0 tracks, 0 events, " + std::to_string(smallLength) +
                      " bytes; ends at position " + std::to_string(smallLength) +
                      ", before its tracks would start at position " + std::to_string(smallLength + 1) +
                      ": it may be cut short"}));
    EXPECT_EQ(run.err, "scanned 4 song files: 1 ok, 1 warn, 2 refused\n");
}

TEST_F(ScanTest, TheFifoIsNeverOpened) {
    test::OpenWatch watch(root() + "/F.SON");
    (void)scan({root()});
    EXPECT_EQ(watch.opens(), 0);
}

TEST_F(ScanTest, JsonLinesCarryTheFieldsOfTheirStatus) {
    const DumpResult run = scan({"--json", root() + "/A.SON", root() + "/C.SON"});
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 2U);
    const auto ok = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(ok["path"], root() + "/A.SON");
    EXPECT_EQ(ok["status"], "ok");
    EXPECT_EQ(ok["entries"], 1);
    EXPECT_EQ(ok["tracks"], 1);
    EXPECT_EQ(ok["events"], 2);
    EXPECT_EQ(ok["length"], good.size());
    EXPECT_FALSE(ok.contains("reason"));
    const auto refused = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(refused["status"], "refused");
    EXPECT_NE(refused["reason"].get<std::string>().find("too short"), std::string::npos);
    EXPECT_FALSE(refused.contains("entries"));
}

TEST_F(ScanTest, OnlyAllOkIsStatus0AndAMissingPathIsRefused) {
    EXPECT_EQ(scan({root() + "/A.SON"}).status, 0);
    EXPECT_EQ(scan({root() + "/A.SON", root() + "/sub"}).status, 1);  // b.son warns
    const DumpResult missing = scan({root() + "/nothing.SON"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, root() + "/nothing.SON: refused: cannot be opened: No such file or directory\n");
    EXPECT_EQ(scan({}).status, 2);
}

TEST_F(ScanTest, OnATerminalTheSummaryGoesToStdout) {
    const DumpResult run = scan({root() + "/A.SON"}, {.stdoutIsTerminal = true});
    EXPECT_EQ(linesOf(run.out).back(), "scanned 1 song files: 1 ok, 0 warn, 0 refused");
    EXPECT_EQ(run.err, "");
}

TEST_F(ScanTest, ManySongsComeOutInOrder) {
    const std::string many = root() + "/many";
    fs::create_directory(many);
    std::vector<std::string> want;
    for (int k = 0; k < 200; ++k) {
        const std::string name = "S" + std::string(3 - std::to_string(k).size(), '0') + std::to_string(k) + ".SON";
        (void)folder.write("many/" + name, k % 7 == 0 ? writer::Bytes{1} : good);
        want.push_back(many + "/" + name + (k % 7 == 0 ? ": refused" : ": ok"));
    }
    const auto lines = linesOf(scan({many}).out);
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_TRUE(lines[k].starts_with(want[k])) << lines[k];
}

}  // namespace
}  // namespace son
