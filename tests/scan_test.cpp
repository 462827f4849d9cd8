// sondump scan over a folder of good songs, damaged songs, a FIFO, a folder named like a song and
// a loop of links: one line each, in order, special files never opened, and the right status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "test_support/open_watch.h"
#include "test_support/ordinary_user.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;

using test::DumpResult;
using test::linesOf;

// Prepends the word "scan" to the arguments and runs sondump with them. The default-constructed
// Terminal is what most tests use. The terminal test passes stdoutIsTerminal, which moves the
// summary from stderr to stdout.
DumpResult scan(const std::vector<std::string>& args, const Terminal& terminal = {}) {
    std::vector<std::string> words = {"scan"};
    words.insert(words.end(), args.begin(), args.end());
    return test::sondump(words, terminal);
}

class ScanTest : public testing::Test {
protected:
    // Builds one folder holding every kind of entry the scan tests expect: a good song, a song
    // with no tracks inside a subfolder, a 3-byte file, a non-song name, a FIFO, a folder named
    // like a song, and a link back to the root. Each test then runs against that same tree.
    void SetUp() override {
        writer::Song song = test::smallSong();
        // The single track holds a note and an end marker. That is why A.SON later reports "1
        // tracks, 2 events".
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "t"}),
                                           {writer::note(writer::barOne, 60), writer::endMarker()}}};
        // The bytes are kept in good so expected lines can quote their exact length, and so later
        // tests can write more copies of the same song.
        good = writer::write(song);
        (void)folder.write("A.SON", good);
        fs::create_directory(root() + "/sub");
        (void)folder.write("sub/b.son", writer::write(test::smallSong()));
        (void)folder.write("C.SON", {1, 2, 3});
        (void)folder.write("notes.txt", {1});
        // ASSERT_EQ ends SetUp, and so the test, if the FIFO cannot be made. Mode 0600 lets only
        // the owner read and write it.
        ASSERT_EQ(::mkfifo((root() + "/F.SON").c_str(), 0600), 0);
        // A directory whose name ends in .SON. The expected output in
        // OneLineForEachSongFileInOrder has no line for it, so the walk must judge entries by what
        // they are, not by their names.
        fs::create_directory(root() + "/dir.SON");
        // sub/loop points back at root and forms a cycle. The expected output lists sub/b.son
        // exactly once and nothing under sub/loop, so the walk must not go round it.
        fs::create_directory_symlink(root(), root() + "/sub/loop");
    }
    std::string root() const { return folder.path(); }

    test::TempFolder folder;
    writer::Bytes good;
};

// The lines come in byte order of their paths: "A.SON" < "C.SON" < "F.SON" < "sub", since
// upper-case letters sort before 's'. notes.txt and dir.SON give no line. The FIFO counts as a
// refused song file, which makes 4 files in all.
TEST_F(ScanTest, OneLineForEachSongFileInOrder) {
    const DumpResult run = scan({root()});
    // Status is 1 because not every file is ok; one warn or refused is enough.
    EXPECT_EQ(run.status, 1);
    const std::string length = std::to_string(good.size());
    // The length is held as int64 so it can be used in the sum smallLength + 1 below.
    const auto smallLength = static_cast<std::int64_t>(writer::write(test::smallSong()).size());
    // For b.son, positions count from 1. A file of N bytes ends at position N, and its tracks
    // would start at N + 1. Because it has 0 tracks, nothing past its end was read, so it warns
    // instead of being refused.
    EXPECT_EQ(linesOf(run.out),
              (std::vector<std::string>{
                  root() + "/A.SON: ok: 1 entries, 1 tracks, 2 events, " + length + " bytes",
                  root() + "/C.SON: refused: is 3 bytes long, too short for a song file (its fixed blocks take 8382 bytes)",
                  root() + "/F.SON: refused: is a FIFO, not a song file",
                  root() + "/sub/b.son: warn: 1 entries, 0 tracks, 0 events, " + std::to_string(smallLength) +
                      " bytes; ends at position " + std::to_string(smallLength) +
                      ", before its tracks would start at position " + std::to_string(smallLength + 1) +
                      ": it may be cut short"}));
    // With the default terminal the summary goes to stderr, not stdout.
    EXPECT_EQ(run.err, "scanned 4 song files: 1 ok, 1 warn, 2 refused\n");
}

// OpenWatch counts how often F.SON is opened during the scan. Zero shows the FIFO was refused by
// its type alone. Opening a FIFO to read blocks until some process opens it to write.
TEST_F(ScanTest, TheFifoIsNeverOpened) {
    test::OpenWatch watch(root() + "/F.SON");
    (void)scan({root()});
    EXPECT_EQ(watch.opens(), 0);
}

// In --json mode each file is one JSON object on its own line. An ok object carries counts and a
// length but no reason. A refused object carries a reason but no counts.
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

// Status 0 only when every file is ok. A missing path gives a refused line with the system's error
// text and status 1. Giving no path at all is a usage error with status 2.
TEST_F(ScanTest, OnlyAllOkIsStatus0AndAMissingPathIsRefused) {
    EXPECT_EQ(scan({root() + "/A.SON"}).status, 0);
    EXPECT_EQ(scan({root() + "/A.SON", root() + "/sub"}).status, 1);  // b.son warns
    const DumpResult missing = scan({root() + "/nothing.SON"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, root() + "/nothing.SON: refused: cannot be opened: No such file or directory\n");
    EXPECT_EQ(scan({}).status, 2);
}

// When stdout is a terminal, the summary is the last stdout line and stderr stays empty.
TEST_F(ScanTest, OnATerminalTheSummaryGoesToStdout) {
    const DumpResult run = scan({root() + "/A.SON"}, {.stdoutIsTerminal = true});
    EXPECT_EQ(linesOf(run.out).back(), "scanned 1 song files: 1 ok, 0 warn, 0 refused");
    EXPECT_EQ(run.err, "");
}

// Writes 200 songs with zero-padded names so that name order matches k. Every seventh file (k = 0,
// 7, …, 196; 29 files) is one byte long and is refused. The check compares only each line's start,
// because the rest of an ok line repeats the counts.
TEST_F(ScanTest, ManySongsComeOutInOrder) {
    const std::string many = root() + "/many";
    fs::create_directory(many);
    std::vector<std::string> want;
    for (int k = 0; k < 200; ++k) {
        // For k = 7 the padding is 3 - 1 = 2 zeros, giving "S007.SON". For k = 123 there is no
        // padding: "S123.SON".
        const std::string name = "S" + std::string(3 - std::to_string(k).size(), '0') + std::to_string(k) + ".SON";
        (void)folder.write("many/" + name, k % 7 == 0 ? writer::Bytes{1} : good);
        want.push_back(many + "/" + name + (k % 7 == 0 ? ": refused" : ": ok"));
    }
    const auto lines = linesOf(scan({many}).out);
    ASSERT_EQ(lines.size(), want.size());
    // Lines are compared in position, so any reordering fails here even if all 200 lines are
    // present.
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_TRUE(lines[k].starts_with(want[k])) << lines[k];
}

// Names that would end a line, fake another or drive a terminal: each line is one real file.
TEST_F(ScanTest, EachLineIsOneRealFileWhateverItsName) {
    // Three names: one with a newline and a whole fake "ok" line in it, one with an ESC and a BEL
    // byte, and one with the single byte 0xE9, which is not valid UTF-8 on its own.
    const std::string hostile = root() + "/hostile";
    fs::create_directory(hostile);
    const std::string names[] = {"x.SON: ok: 99 entries, 0 tracks, 0 events, 1 bytes\nfake.SON", "\x1b]0;PWNED\x07.SON",
                                 "Caf\xE9.SON"};
    for (const std::string& name : names) (void)folder.write("hostile/" + name, good);
    const DumpResult run = scan({hostile});
    const auto lines = linesOf(run.out);
    // Exactly three lines shows that the newline inside the first name did not split its output
    // line.
    ASSERT_EQ(lines.size(), 3U) << run.out;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        // A line may start with a quote mark, because awkward paths are printed shell-quoted.
        EXPECT_TRUE(line.starts_with(hostile + "/") || line.starts_with("'" + hostile + "/")) << line;
    }
    // The newline is written as $'\n' between quotes. The fake text therefore stays inside the
    // quoted path, and the real status "ok: 1 entries" follows it.
    EXPECT_NE(run.out.find("$'\\n''fake.SON': ok: 1 entries"), std::string::npos) << run.out;

    // In JSON a path that plain text cannot carry comes with path_hex. Decoding it two hex digits
    // per byte (for example "41" gives 0x41) must recover all three names byte for byte.
    const auto json = linesOf(scan({"--json", hostile}).out);
    ASSERT_EQ(json.size(), 3U);
    std::set<std::string> recovered;
    for (const std::string& line : json) {
        const auto j = nlohmann::json::parse(line);
        std::string path = j["path"];
        if (j.contains("path_hex")) {
            const std::string hex = j["path_hex"];
            path.clear();
            for (std::size_t i = 0; i < hex.size(); i += 2) path += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        recovered.insert(path);
    }
    std::set<std::string> want;
    for (const std::string& name : names) want.insert(hostile + "/" + name);
    EXPECT_EQ(recovered, want);
}

// again.SON is a hard link to A.SON. The arguments reach sub twice, b.son directly, and A.SON by
// its own name. Only two lines may appear: sub/again.SON is reached first and sorts before b.son,
// so the later A.SON is skipped as the same file.
TEST_F(ScanTest, EachFileIsScannedOnceHoweverOftenTheArgumentsReachIt) {
    fs::create_hard_link(root() + "/A.SON", root() + "/sub/again.SON");
    const DumpResult run = scan({root() + "/sub", root() + "/sub", root() + "/sub/b.son", root() + "/A.SON"});
    EXPECT_EQ(linesOf(run.out).size(), 2U) << run.out;
    EXPECT_TRUE(run.out.starts_with(root() + "/sub/again.SON: ok")) << run.out;
}

// A folder with a name too long for the system to open: the walk says so and goes on.
TEST_F(ScanTest, AWalkErrorIsALineAndTheWalkGoesOn) {
    // Makes 22 nested levels of 200-character names. Each level is made and opened relative to the
    // previous descriptor, so no call ever needs the whole path. Past deep, that path is over 4400
    // bytes long.
    const std::string deep = root() + "/deep";
    fs::create_directory(deep);
    const std::string level(200, 'd');
    int fd = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
    for (int k = 0; k < 22; ++k) {
        ASSERT_EQ(::mkdirat(fd, level.c_str(), 0755), 0);
        const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
    (void)folder.write("deep/z.SON", good);
    const DumpResult run = scan({deep});
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 2U) << run.out;
    // The error line for the too-deep folder sorts before z.SON, since 'd' < 'z'. It counts as a
    // folder that could not be read, not as a song file. The walk still reports z.SON, and the
    // status is 1.
    EXPECT_NE(lines[0].find(": error: cannot be read: File name too long"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], deep + "/z.SON: ok: 1 entries, 1 tracks, 2 events, " + std::to_string(good.size()) + " bytes");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scanned 1 song files: 1 ok, 0 warn, 0 refused; 1 folder could not be read\n");
    // The tree is deeper than a path can name: it goes level by level.
    const auto removeLevels = [&](auto& self, int parent, int levels) -> void {
        if (levels == 0) return;
        const int child = ::openat(parent, level.c_str(), O_RDONLY | O_DIRECTORY);
        self(self, child, levels - 1);
        ::close(child);
        ::unlinkat(parent, level.c_str(), AT_REMOVEDIR);
    };
    const int top = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
    removeLevels(removeLevels, top, 22);
    ::close(top);
}

// Others are given read and search rights on root so an ordinary user can reach A.SON. The locked
// folder gets no rights at all. out is open to everyone, so the lambda can write its results there
// and the test can read them back afterwards.
TEST_F(ScanTest, AFolderAUserCannotReadIsALineOfItsOwn) {
    fs::permissions(root(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(root() + "/locked");
    (void)folder.write("locked/L.SON", good);
    fs::permissions(root() + "/locked", fs::perms::none);
    fs::create_directory(root() + "/out");
    fs::permissions(root() + "/out", fs::perms::all);
    const std::string outFile = root() + "/out/lines";
    const int status = test::asOrdinaryUser([&] {
        const DumpResult run = scan({root() + "/A.SON", root() + "/locked"});
        // The file holds the scan's status on its first line, followed by its stdout lines.
        std::ofstream(outFile) << run.status << '\n' << run.out;
        return 0;
    });
    ASSERT_EQ(status, 0);
    std::ifstream in(outFile);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // A.SON still reports ok. The locked folder becomes one error line of its own, and the status
    // is 1.
    EXPECT_EQ(linesOf(written), (std::vector<std::string>{
                                    "1", root() + "/A.SON: ok: 1 entries, 1 tracks, 2 events, " + std::to_string(good.size()) + " bytes",
                                    root() + "/locked: error: cannot be read: Permission denied"}));
}

TEST_F(ScanTest, OutputThatCannotBeWrittenStopsTheScanWithoutASummary) {
    std::ostringstream err;
    // An ostream with no buffer sets badbit on every write. The run must end with status 3 and one
    // stderr sentence, with no summary after it.
    std::ostream out(nullptr);  // every write fails
    EXPECT_EQ(runSondump({"scan", root()}, out, err), 3);
    EXPECT_EQ(err.str(), "sondump: standard output cannot be written\n");
}

}  // namespace
}  // namespace son
