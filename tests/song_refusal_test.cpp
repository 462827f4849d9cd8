// Files the load refuses: each gets its reason, and nothing the user sees or the tables hold
// changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;
namespace fs = std::filesystem;

LoadedTrack trackOf(std::size_t events, bool withEnd = true) {
    LoadedTrack t{trackHeader({.name = "t"}), {}};
    for (std::size_t e = 0; e < events; ++e) t.events.push_back(note(barOne, 60));
    if (withEnd) t.events.push_back(endMarker());
    return t;
}

Bytes truncated(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

struct RefusalCase {
    const char* name;
    std::function<void(const std::string& path)> make;  // makes the bad file at path
    std::string reason;                                 // what the reason must say
    std::optional<std::int64_t> position{};             // the place it names
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

void writeBytes(const std::string& path, const Bytes& bytes) { writeFile(path, bytes); }

Song songWith(std::function<void(Song&)> change) {
    Song song = test::smallSong();
    change(song);
    return song;
}

Bytes textOf(std::size_t length) {
    const std::string line = "Harbour Lights, notes for the mix: bass up 3 dB in the chorus.\n";
    Bytes bytes;
    while (bytes.size() < length) bytes.push_back(static_cast<std::uint8_t>(line[bytes.size() % line.size()]));
    return bytes;
}

const RefusalCase cases[] = {
    {"EmptyFile", [](auto& p) { writeBytes(p, {}); }, "is 0 bytes long, too short for a song file"},
    {"ShorterThanTheFixedBlocks", [](auto& p) { writeBytes(p, Bytes(8382, 0)); }, "too short for a song file"},
    {"NoByteEndsTheArrangement", [](auto& p) { writeBytes(p, Bytes(9000, 0)); },
     "the arrangement runs to the end of the file at position 9000, offset 0x2327: no byte above 100 ends it", 9000},
    {"MoreThan99Entries",
     [](auto& p) { writeBytes(p, write(songWith([](Song& s) { s.arrangement.assign(100, arrangeEntry({})); }))); },
     "the arrangement has more than 99 entries: the byte at position 10759, offset 0x2A06, is not above 100", 10759},
    {"EndsBeforeTheLastTextBlockEnds",
     [](auto& p) { writeBytes(p, truncated(write(test::smallSong()), layout::textBlockEnd(1) - 1)); },
     "ends before the end of its last text block at position 13152, offset 0x335F", 13152},
    {"TrackWithoutEndMarker",
     [](auto& p) { writeBytes(p, write(songWith([](Song& s) { s.tracks = {trackOf(1), trackOf(3, false)}; }))); },
     "track 18 (header at position 23269, offset 0x5AE4) has no end marker before the end of the file", 23269},
    {"TrackHeaderCutShort",
     [](auto& p) { writeBytes(p, write(songWith([](Song& s) { s.trailing = Bytes(20, 1); }))); },
     "track 17 (header at position 23213, offset 0x5AAC) has no end marker before the end of the file", 23213},
    {"TrackOf2001Events",
     [](auto& p) { writeBytes(p, write(songWith([](Song& s) { s.tracks = {trackOf(2000)}; }))); },
     "track 17 (header at position 23213, offset 0x5AAC) has more than 2000 events", 23213},
    {"MoreThan183Tracks",
     [](auto& p) { writeBytes(p, write(songWith([](Song& s) { s.tracks.assign(184, trackOf(0)); }))); },
     "has more than 183 loaded tracks: track 200's header would start at position 32363, offset 0x7E6A", 32363},
    // Another kind of file named .SON: said so, wherever the layout would have stopped.
    {"TextFileLongerThanASong", [](auto& p) { writeBytes(p, textOf(30000)); },
     "is not a song file: none of the first 50 values of its header is 0, where a song's are nearly all 0 (from position 1, "
     "offset 0x0000)", 1},
    {"TextFileOfALine", [](auto& p) { writeBytes(p, textOf(40)); }, "is not a song file: none of the first 20 values", 1},
    {"TextFileTooShortToJudge", [](auto& p) { writeBytes(p, textOf(15)); }, "is 15 bytes long, too short for a song file"},
    {"SongWithOneZeroInItsHeaderCutShort",
     [](auto& p) {
         Bytes bytes = truncated(write(test::smallSong()), layout::textBlockEnd(1) - 1);
         std::fill(bytes.begin(), bytes.begin() + 98, std::uint8_t{7});
         writeBytes(p, bytes);
     },
     "ends before the end of its last text block at position 13152, offset 0x335F", 13152},
    {"Folder", [](auto& p) { fs::create_directory(p); }, "is a folder, not a song file"},
    {"Fifo", [](auto& p) { ::mkfifo(p.c_str(), 0600); }, "is a FIFO, not a song file"},
    {"Missing", [](auto&) {}, "cannot be opened: No such file or directory"},
    {"LinkToADevice", [](auto& p) { fs::create_symlink("/dev/zero", p); }, "is a device, not a song file"},
    {"LongerThanAnySong",
     [](auto& p) {
         writeBytes(p, {});
         fs::resize_file(p, static_cast<std::uintmax_t>(layout::longestSong) + 1);
     },
     "longer than any song file (at most 2229617 bytes)"},
};

class SongRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(SongRefusalTest, RefusesWithTheReasonAndChangesNothing) {
    test::TempFolder folder;
    test::Viewer viewer;
    Song good = test::smallSong();
    good.tracks = {trackOf(3)};
    viewer.form.openPath(folder.write("GOOD.SON", write(good)));
    ASSERT_TRUE(viewer.refusals.empty());
    viewer.form.nextPageButton.click();  // some paging state, kept too
    const SongTables tablesBefore = viewer.tables();
    const test::FormState shownBefore = test::formState(viewer.form);

    const std::string bad = folder.path() + "/BAD.SON";
    GetParam().make(bad);
    viewer.form.fileList.setFileName("BAD.SON");

    ASSERT_EQ(viewer.refusals.size(), 1U);
    EXPECT_EQ(viewer.refusals[0].path, bad);
    EXPECT_NE(viewer.refusals[0].reason.find(GetParam().reason), std::string::npos) << viewer.refusals[0].reason;
    EXPECT_EQ(viewer.refusals[0].position, GetParam().position);
    EXPECT_TRUE(tablesBefore == viewer.tables());
    EXPECT_EQ(shownBefore, test::formState(viewer.form));
}

INSTANTIATE_TEST_SUITE_P(DamagedFiles, SongRefusalTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The limits themselves load.
TEST(SongLimits, TheLargestAllowedCountsLoad) {
    test::TempFolder folder;
    test::Viewer viewer;
    Song song = test::smallSong();
    song.arrangement.assign(99, arrangeEntry({.pattern = 1}));
    song.tracks.assign(183, trackOf(0));
    song.tracks[0] = trackOf(1999);
    song.trailing = {7};
    const Bytes bytes = write(song);
    EXPECT_LE(static_cast<std::int64_t>(bytes.size()), layout::longestSong);
    viewer.form.openPath(folder.write("MAX.SON", bytes));
    ASSERT_TRUE(viewer.refusals.empty()) << viewer.refusals.front().message();
    EXPECT_EQ(viewer.tables().trackCount, 200);
    EXPECT_EQ(viewer.tables().trackEvent.at(17, 2000)[0], 127);
    EXPECT_EQ(viewer.form.arrangementList.listCount(), 100);
}

TEST(SongLimits, AChannelAbove80Loads) {
    test::TempFolder folder;
    test::Viewer viewer;
    Song song = test::smallSong();
    song.fixed[0].header = trackHeader({.channel = 200, .name = "far"});
    viewer.form.openPath(folder.write("CH.SON", write(song)));
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.tables().trackHeader[4][0], 200);
}

}  // namespace
}  // namespace son
