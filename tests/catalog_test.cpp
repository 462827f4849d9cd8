// sondump catalog over a tree of songs made in the test: a row for each with what it holds, in
// text, JSON and CSV; the same music found under two names and with other velocities, and told
// apart where one note moves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "archive/folder_catalog.h"
#include "sondump/catalog.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;

using test::DumpResult;
using test::linesOf;

// Two entries of pattern 1 (4 bars from bar 1, then from bar 5), its slot 1 playing a track of
// two notes; the title has a comma and a quote.
writer::Song tune(std::uint8_t velocity = 200, int secondNoteTick = writer::barOne + 192) {
    writer::Song song = test::smallSong();
    song.textBlocks[0] = "Night, \"take 2\"";
    song.arrangement = {writer::arrangeEntry({.pattern = 1}), writer::arrangeEntry({.pattern = 1, .start = writer::barOne + 4 * 768})};
    song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "tune"}),
                                       {writer::note(writer::barOne, 60, velocity), writer::noteOff(writer::barOne + 96, 60),
                                        writer::note(secondNoteTick, 64, velocity), writer::noteOff(secondNoteTick + 96, 64),
                                        writer::endMarker()}}};
    song.slots[1][0] = writer::loadedTrackOffset(song, 0);
    return song;
}

class CatalogTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() + "/sub");
        (void)folder.write("A.SON", writer::write(tune()));
        (void)folder.write("sub/copy of A.SON", writer::write(tune()));
        (void)folder.write("sub/SOFTER.SON", writer::write(tune(90)));
        (void)folder.write("sub/MOVED.SON", writer::write(tune(200, writer::barOne + 384)));
        (void)folder.write("sub/BAD.SON", {1, 2, 3});
    }
    DumpResult catalog(std::vector<std::string> more = {}) {
        std::vector<std::string> words = {"catalog", folder.path()};
        words.insert(words.end(), more.begin(), more.end());
        return test::sondump(words);
    }
    test::TempFolder folder;
};

TEST_F(CatalogTest, ARowForEachSongWithWhatItHolds) {
    const DumpResult run = catalog({"--json"});
    EXPECT_EQ(run.status, 1);  // BAD.SON is refused
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 5u);
    const auto a = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(a["path"], folder.path() + "/A.SON");
    EXPECT_EQ(a["status"], "ok");
    EXPECT_EQ(a["title"], "Night, \"take 2\"");
    // The second entry starts at bar 5 and plays its pattern's beat and a half: the song ends in
    // its fifth bar, 4 bars and 1.5 beats at 120 beats a minute after its start.
    EXPECT_EQ(a["bars"], 5);
    EXPECT_EQ(a["seconds"], 8.75);
    EXPECT_EQ(a["tempo"], 120.0);
    EXPECT_EQ(a["entries"], 2);
    EXPECT_EQ(a["patterns"], 1);
    EXPECT_EQ(a["tracks"], 1);
    EXPECT_EQ(a["notes"], 4);  // each entry plays the track's two notes
    ASSERT_EQ(a["channels"].size(), 1u);
    EXPECT_EQ(a["fingerprint"].get<std::string>().size(), 16u);
    const auto bad = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(bad["status"], "refused");
    EXPECT_NE(bad["reason"].get<std::string>().find("too short"), std::string::npos);
    EXPECT_FALSE(bad.contains("fingerprint"));
    EXPECT_NE(run.err.find("catalogued 4 of 5 song files"), std::string::npos) << run.err;
}

// The fingerprint covers the notes' times, channels and keys: velocities do not change it, a
// moved note does.
TEST_F(CatalogTest, TheSameMusicIsFoundUnderAnyName) {
    const DumpResult run = catalog({"--duplicates"});
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_NE(lines[0].find("A.SON"), std::string::npos);
    EXPECT_NE(lines[0].find("copy of A.SON"), std::string::npos);
    EXPECT_NE(lines[0].find("SOFTER.SON"), std::string::npos);
    EXPECT_EQ(lines[0].find("MOVED.SON"), std::string::npos);
}

TEST_F(CatalogTest, CsvHasAHeaderAndQuotesWhatNeedsIt) {
    const DumpResult run = catalog({"--csv"});
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], catalogCsvHeader());
    EXPECT_EQ(lines[1].rfind(folder.path() + "/A.SON,ok,,\"Night, \"\"take 2\"\"\",5,8.75,120.00,2,1,1,4,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind(folder.path() + "/sub/BAD.SON,refused,", 0), 0u) << lines[2];
    const DumpResult groups = catalog({"--csv", "--duplicates"});
    EXPECT_EQ(linesOf(groups.out).front(), "fingerprint,path");
    EXPECT_EQ(linesOf(groups.out).size(), 4u);  // the header and the three songs of one music
}

// A title and a name holding control bytes and a byte that is no UTF-8: every format writes
// them without a control byte, the title as the window shows it.
TEST_F(CatalogTest, NoByteOfATitleOrANameReachesTheTerminal) {
    writer::Song song = tune();
    song.textBlocks[0] = "Caf\xE9 \x1B[31mred";
    (void)folder.write("sub/ESC\x1B[2J.SON", writer::write(song));
    for (const char* format : {"--csv", "--json", "--duplicates"}) {
        const DumpResult run = catalog({format});
        for (const char c : run.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << format;
    }
    const DumpResult csv = catalog({"--csv"});
    EXPECT_NE(csv.out.find("Caf\xC3\xA9 "), std::string::npos) << csv.out;  // the byte E9 as the window shows it: é
    EXPECT_NE(csv.out.find("ESC'$'\\033''[2J.SON"), std::string::npos) << csv.out;
}

TEST_F(CatalogTest, EverySongLoadedIsSuccess) {
    fs::remove(folder.path() + "/sub/BAD.SON");
    EXPECT_EQ(catalog().status, 0);
    EXPECT_EQ(test::sondump({"catalog", folder.path(), "--json", "--csv"}).status, 2);  // one format at a time
}

CatalogRow rowOf(const std::string& path, const std::string& status, const std::string& reason) {
    CatalogRow row;
    row.path = path;
    row.status = status;
    row.reason = reason;
    return row;
}

// The window's table: the length as minutes and seconds (hours where it takes them), numbers as
// they are, and a song that did not load with its name and why only.
TEST(CatalogCells, ShowWhatARowHolds) {
    const struct {
        double seconds;
        const char* length;
    } lengths[] = {{0, "0:00"}, {59.4, "0:59"}, {59.6, "1:00"}, {185, "3:05"}, {3599.4, "59:59"}, {3727, "1:02:07"}};
    for (const auto& l : lengths) {
        CatalogRow row = rowOf("/songs/A.SON", "ok", "");
        row.title = "Night";
        row.bars = 12;
        row.seconds = l.seconds;
        row.tempo = 97.25;
        row.notes = 40;
        const auto cells = catalogCells(row);
        EXPECT_EQ(cells[lengthColumn], l.length) << l.seconds;
        EXPECT_EQ(cells[nameColumn], "A.SON");
        EXPECT_EQ(cells[titleColumn], "Night");
        EXPECT_EQ(cells[barsColumn], "12");
        EXPECT_EQ(cells[tempoColumn], "97.2");
        EXPECT_EQ(cells[notesColumn], "40");
        EXPECT_EQ(cells[statusColumn], "ok");
    }
    CatalogRow warn = rowOf("W.SON", "warn", "a track is cut short");
    warn.bars = 1;
    const auto warned = catalogCells(warn);
    EXPECT_EQ(warned[statusColumn], "warn: a track is cut short");
    EXPECT_EQ(warned[barsColumn], "1");
    CatalogRow bad = rowOf("/songs/BAD.SON", "refused", "is 3 bytes long");
    bad.title = "x";
    const auto refused = catalogCells(bad);
    EXPECT_EQ(refused[nameColumn], "BAD.SON");
    EXPECT_EQ(refused[statusColumn], "refused: is 3 bytes long");
    for (const int empty : {titleColumn, lengthColumn, barsColumn, tempoColumn, notesColumn}) EXPECT_EQ(refused[empty], "") << empty;
}

// The rows come in the background, each with its place; dropping the catalogue halfway stops it.
TEST_F(CatalogTest, TheBackgroundCatalogueMakesEveryRowInItsPlace) {
    const std::vector<std::string> paths = {folder.path() + "/sub/BAD.SON", folder.path() + "/A.SON", folder.path() + "/sub/SOFTER.SON"};
    FolderCatalog catalog(paths);
    std::vector<std::optional<CatalogRow>> rows(paths.size());
    for (int wait = 0; wait < 2000 && !catalog.finished(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(catalog.finished());
    for (auto& [k, row] : catalog.takeMade()) rows.at(k) = std::move(row);
    for (std::size_t k = 0; k < paths.size(); ++k) {
        ASSERT_TRUE(rows[k].has_value()) << k;
        EXPECT_EQ(rows[k]->path, paths[k]);
    }
    EXPECT_EQ(rows[0]->status, "refused");
    EXPECT_EQ(rows[1]->title, "Night, \"take 2\"");
    EXPECT_EQ(rows[1]->fingerprint, rows[2]->fingerprint);
    EXPECT_TRUE(catalog.takeMade().empty());  // each row is taken once
    {
        std::vector<std::string> many(500, folder.path() + "/A.SON");
        FolderCatalog dropped(many);
    }  // gone at once, its thread stopped: the test would hang or crash otherwise
}

}  // namespace
}  // namespace son
