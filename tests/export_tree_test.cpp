// sondump export over a tree of songs, a refused song, another kind of file and names a shell
// finds hard: each song's MIDI file where the tree puts it, the same as sondump midi --song
// writes; refusals listed and the export going on; a second run keeping what the first wrote.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/tree_export.h"
#include "song/name_text.h"
#include "sondump/sondump.h"
#include "test_support/ordinary_user.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;

using test::DumpResult;

writer::Bytes contentsOfSong(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ExportStem, LeavesOutTheSongExtensionInAnyCase) {
    const struct {
        const char* song;
        const char* stem;
    } cases[] = {{"A.SON", "A"}, {"tune.son", "tune"}, {"Mix.Son", "Mix"}, {"noext", "noext"}, {".SON", ""}, {"A.SON.bak", "A.SON.bak"}};
    for (const auto& c : cases) EXPECT_EQ(exportStem(c.song), c.stem) << c.song;
}

TEST(PortableName, EscapesWhatAPortableFileSystemRefuses) {
    EXPECT_EQ(portableName("Verse 2_final-B.mid"), "Verse 2_final-B.mid");
    EXPECT_EQ(portableName("a:b?.mid"), "a%3Ab%3F.mid");
    EXPECT_EQ(portableName("caf\xE9.mid"), "caf%E9.mid");
    EXPECT_EQ(portableName("100%.mid"), "100%25.mid");
    EXPECT_EQ(portableName("line\nbreak.mid"), "line%0Abreak.mid");
}

class ExportTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tree() + "/sub");
        writer::Song song = test::smallSong();
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "t"}),
                                           {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 96, 60),
                                            writer::endMarker()}}};
        song.slots[1][0] = writer::loadedTrackOffset(song, 0);
        (void)folder.write("songs/A.SON", writer::write(song));
        (void)folder.write("songs/sub/b.son", writer::write(song));
        (void)folder.write("songs/sub/line\nbreak.SON", writer::write(song));
        (void)folder.write("songs/caf\xE9.SON", writer::write(song));
        (void)folder.write("songs/sub/EMPTY.SON", writer::write(test::smallSong()));
        (void)folder.write("songs/sub/CUT.SON", {0, 0, 0});
        const std::string text(30000, 'x');
        (void)folder.write("songs/NOTES.SON", writer::Bytes(text.begin(), text.end()));
    }
    std::string tree() const { return folder.path() + "/songs"; }
    std::string out() const { return folder.path() + "/out"; }
    DumpResult exportTree(std::vector<std::string> more = {}) {
        std::vector<std::string> words = {"export", tree(), "-o", out()};
        words.insert(words.end(), more.begin(), more.end());
        return test::sondump(words);
    }

    test::TempFolder folder;
};

// The songs that load, and where their files go: under the tree's own name, as cp -r puts it.
const std::pair<const char*, const char*> exported[] = {
    {"A.SON", "songs/A.mid"},
    {"sub/b.son", "songs/sub/b.mid"},
    {"sub/line\nbreak.SON", "songs/sub/line\nbreak.mid"},
    {"caf\xE9.SON", "songs/caf\xE9.mid"},
};

TEST_F(ExportTest, WritesEachSongWhereTheTreeHasItAndGoesOnPastRefusals) {
    const DumpResult run = exportTree();
    EXPECT_EQ(run.status, 1) << run.err;  // two files were refused
    for (const auto& [song, midi] : exported) {
        const fs::path written = fs::path(out()) / midi;
        ASSERT_TRUE(fs::exists(written)) << midi;
        // The same bytes as the one song's export.
        const DumpResult one = test::sondump({"midi", tree() + "/" + song, "--song", "-o", "-"});
        EXPECT_EQ(contentsOf(written), one.out) << midi;
    }
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/NOTES.mid"));
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/sub/CUT.mid"));
    EXPECT_NE(run.out.find("NOTES.SON: refused: is not a song file"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CUT.SON: refused: is 3 bytes long"), std::string::npos) << run.out;
    // A song without events makes no file, as sondump midi makes none, and is no failure.
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/sub/EMPTY.mid"));
    EXPECT_NE(run.out.find("EMPTY.SON: nothing to export: no events to export"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("exported 4 songs (0 with a warning), kept 0 written before, 1 without events, refused 2, "
                           "not exported 0"),
              std::string::npos)
        << run.err;
}

TEST_F(ExportTest, ASecondRunKeepsWhatTheFirstWroteUnlessForced) {
    (void)exportTree();
    const fs::path a = fs::path(out()) / "songs/A.mid";
    // Marked, so that a file written anew would show.
    std::ofstream(a, std::ios::binary | std::ios::trunc) << "kept";
    const DumpResult again = exportTree();
    EXPECT_EQ(contentsOf(a), "kept");
    EXPECT_NE(again.err.find("exported 0 songs (0 with a warning), kept 4 written before, 1 without events, refused 2"),
              std::string::npos)
        << again.err;
    const DumpResult forced = exportTree({"--force"});
    EXPECT_NE(contentsOf(a), "kept");
    EXPECT_NE(forced.err.find("exported 4 songs"), std::string::npos) << forced.err;
}

TEST_F(ExportTest, EveryoneExportedIsSuccess) {
    fs::remove(tree() + "/NOTES.SON");
    fs::remove(tree() + "/sub/CUT.SON");
    EXPECT_EQ(exportTree().status, 0);
    EXPECT_EQ(exportTree().status, 0);  // all kept: nothing left to do
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsSaidAndTheRestGoOn) {
    // A folder where A's MIDI file would go: no file can take its name.
    fs::create_directories(fs::path(out()) / "songs/A.mid/inside");
    const DumpResult run = exportTree({"--force"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("A.SON: not exported: "), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(fs::path(out()) / "songs/sub/b.mid"));
}

// A folder the user cannot read is a line of its own, and the rest of the tree is exported.
TEST_F(ExportTest, AFolderAUserCannotReadIsSaidAndTheRestGoOn) {
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(tree(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(tree() + "/sub", fs::perms::none);
    for (const char* song : {"A.SON", "caf\xE9.SON", "NOTES.SON"}) fs::permissions(tree() + "/" + song, fs::perms::all);
    const std::string lines = folder.path() + "/lines";
    const int status = test::asOrdinaryUser([&] {
        const DumpResult run = exportTree();
        std::ofstream(lines) << run.status << '\n' << run.out;
        return 0;
    });
    fs::permissions(tree() + "/sub", fs::perms::owner_all);
    ASSERT_EQ(status, 0);
    const std::string written = contentsOf(lines);
    EXPECT_EQ(written.substr(0, 2), "1\n");
    EXPECT_NE(written.find(tree() + "/sub: not exported: cannot be read: Permission denied"), std::string::npos) << written;
    EXPECT_TRUE(fs::exists(fs::path(out()) / "songs/A.mid"));
}

// The real program killed at moments through a long export: every file it left is whole (the
// same bytes as an export that ran to its end writes), nothing else lies in the output, and the
// next run writes the rest.
TEST_F(ExportTest, AKillMidRunLeavesOnlyWholeFiles) {
    fs::create_directories(tree() + "/many");
    const writer::Bytes song = contentsOfSong(tree() + "/A.SON");
    for (int n = 0; n < 300; ++n) (void)folder.write("songs/many/S" + std::to_string(n) + ".SON", song);
    const std::string whole = folder.path() + "/whole";
    ASSERT_EQ(test::sondump({"export", tree(), "-o", whole}).status, 1);  // NOTES and CUT are refused
    for (const int microseconds : {2'000, 10'000, 30'000, 80'000}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            const std::string t = tree(), o = out();
            ::execl(SONVIEW_SONDUMP, "sondump", "export", t.c_str(), "-o", o.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(microseconds));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (!fs::exists(out())) continue;  // killed before it made the folder
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(out())) {
            if (file.is_directory()) continue;
            const fs::path relative = fs::relative(file.path(), out());
            ASSERT_EQ(file.path().extension(), ".mid") << relative;
            EXPECT_EQ(contentsOf(file.path()), contentsOf(fs::path(whole) / relative)) << "killed after " << microseconds << " us";
        }
    }
    (void)exportTree();
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(whole)) {
        if (file.is_directory()) continue;
        EXPECT_TRUE(fs::exists(fs::path(out()) / fs::relative(file.path(), whole))) << file.path();
    }
}

// A song of three entries over two patterns with notes and one without: the files of each kind
// asked for, for the song or for every pattern the arrangement plays, the same bytes as the one
// song's commands write.
class ExportKindsTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "low"}),
                                           {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 96, 60), writer::endMarker()}},
                       writer::LoadedTrack{writer::trackHeader({.name = "high"}),
                                           {writer::note(writer::barOne, 72), writer::noteOff(writer::barOne + 48, 72), writer::endMarker()}}};
        song.arrangement = {writer::arrangeEntry({.pattern = 1, .start = writer::tickOf(1)}),
                            writer::arrangeEntry({.pattern = 2, .start = writer::tickOf(2)}),
                            writer::arrangeEntry({.pattern = 1, .start = writer::tickOf(3)}),
                            writer::arrangeEntry({.pattern = 3, .start = writer::tickOf(4)})};
        song.slots[1][0] = writer::loadedTrackOffset(song, 0);
        song.slots[2][0] = writer::loadedTrackOffset(song, 1);
        fs::create_directories(folder.path() + "/songs");
        song_ = folder.write("songs/A.SON", writer::write(song));
    }
    DumpResult exportSongs(std::vector<std::string> kinds) {
        std::vector<std::string> words = {"export", folder.path() + "/songs", "-o", out()};
        words.insert(words.end(), kinds.begin(), kinds.end());
        return test::sondump(words);
    }
    std::string out() const { return folder.path() + "/out"; }
    std::string written(const std::string& name) const { return contentsOf(fs::path(out()) / "songs" / name); }
    std::string commandOutput(std::vector<std::string> words) const {
        words.insert(words.begin() + 1, song_);
        words.insert(words.end(), {"-o", "-"});
        return test::sondump(words).out;
    }

    test::TempFolder folder;
    std::string song_;
};

TEST_F(ExportKindsTest, EachKindAskedForIsWrittenBesideTheOthers) {
    const DumpResult run = exportSongs({"--midi", "--wav", "--svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(written("A.mid"), commandOutput({"midi", "--song"}));
    EXPECT_EQ(written("A.svg"), commandOutput({"roll", "--song"}));
    const std::string wav = written("A.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    EXPECT_EQ(wav, commandOutput({"render", "--song"}));
    const std::string files = quotedName(out() + "/songs/A.mid") + ", " + quotedName(out() + "/songs/A.wav") + ", " +
                              quotedName(out() + "/songs/A.svg");
    EXPECT_NE(run.out.find("exported to " + files + ": "), std::string::npos) << run.out;
}

TEST_F(ExportKindsTest, WithoutAKindTheSongsMidiFileAloneIsWritten) {
    ASSERT_EQ(exportSongs({}).status, 0);
    EXPECT_TRUE(fs::exists(fs::path(out()) / "songs/A.mid"));
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/A.wav"));
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/A.svg"));
}

TEST_F(ExportKindsTest, PatternsGetAFileEachByTheFirstEntryThatPlaysThem) {
    const DumpResult run = exportSongs({"--patterns", "--svg", "--midi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(written("A pattern 1.mid"), commandOutput({"midi", "--entry", "1"}));
    EXPECT_EQ(written("A pattern 2.mid"), commandOutput({"midi", "--entry", "2"}));
    EXPECT_EQ(written("A pattern 1.svg"), commandOutput({"roll", "--entry", "1"}));
    EXPECT_EQ(written("A pattern 2.svg"), commandOutput({"roll", "--entry", "2"}));
    // Pattern 3 holds no track: nothing of it to write.
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/A pattern 3.mid"));
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/A.mid"));
    EXPECT_NE(run.out.find(": 3 patterns the arrangement plays; the first written: "), std::string::npos) << run.out;
}

// A run started again writes only what the last one did not: a kind added later, a pattern file
// that was removed.
TEST_F(ExportKindsTest, ASecondRunWritesOnlyWhatIsMissing) {
    ASSERT_EQ(exportSongs({"--patterns"}).status, 0);
    fs::remove(fs::path(out()) / "songs/A pattern 2.mid");
    std::ofstream(fs::path(out()) / "songs/A pattern 1.mid", std::ios::binary | std::ios::trunc) << "kept";
    const DumpResult again = exportSongs({"--patterns"});
    EXPECT_EQ(written("A pattern 1.mid"), "kept");
    EXPECT_EQ(written("A pattern 2.mid"), commandOutput({"midi", "--entry", "2"}));
    EXPECT_NE(again.out.find("exported to " + quotedName(out() + "/songs/A pattern 2.mid") + ": 3 patterns the arrangement plays; the first written: "),
              std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find("; kept " + quotedName(out() + "/songs/A pattern 1.mid") + ", written before"), std::string::npos)
        << again.out;
    const DumpResult third = exportSongs({"--patterns"});
    EXPECT_NE(third.err.find("exported 0 songs (0 with a warning), kept 1 written before"), std::string::npos) << third.err;
}

TEST_F(ExportKindsTest, NoSoundFontStopsAWavExportBeforeItStarts) {
    const DumpResult run = exportSongs({"--wav", "--soundfont", folder.path() + "/no.sf2"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("no.sf2"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(ExportKindsTest, ASoundLongerThanTheLimitIsNotExported) {
    const DumpResult run = exportSongs({"--wav", "--max-length", "1s"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("A.SON: not exported: the music with its release lasts"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("--max-length sets another limit"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(fs::path(out()) / "songs/A.wav"));
}

TEST(ExportPlan, AFileGivenByItselfGoesUnderItsName) {
    test::TempFolder folder;
    fs::create_directories(folder.path() + "/deep/er");
    const std::string song = folder.write("deep/er/A.SON", writer::write(test::smallSong()));
    const std::vector<ExportItem> plan = exportPlan({song, song}, "/out");
    ASSERT_EQ(plan.size(), 1u);  // named twice, exported once
    EXPECT_EQ(plan[0].output, "/out/A");
}

// A folder keeps its name under the output, as cp -r keeps it; with a trailing '/' or as "." its
// contents go straight in, as rsync takes them.
TEST(ExportPlan, AFolderKeepsItsNameUnlessItsContentsAreAskedFor) {
    test::TempFolder folder;
    fs::create_directories(folder.path() + "/deep/er");
    (void)folder.write("deep/er/A.SON", writer::write(test::smallSong()));
    const struct {
        std::string path;
        const char* output;
    } cases[] = {{folder.path() + "/deep", "/out/deep/er/A"},
                 {folder.path() + "/deep/", "/out/er/A"},
                 {folder.path() + "/deep/.", "/out/er/A"},
                 {folder.path() + "/deep/er/../", "/out/er/A"},
                 // However the path winds, nothing goes outside the output folder.
                 {folder.path() + "/deep/er/../../deep", "/out/deep/er/A"}};
    for (const auto& c : cases) {
        const std::vector<ExportItem> plan = exportPlan({c.path}, "/out");
        ASSERT_EQ(plan.size(), 1u) << c.path;
        EXPECT_EQ(plan[0].output, c.output) << c.path;
    }
}

}  // namespace
}  // namespace son
