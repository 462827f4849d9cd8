// A song file that changes on disk while it is shown: every view, readout, mark and page keeps
// the bytes that were checked, the change is said once, and a reload is a load with its check.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;
using namespace writer;

// The shown song: a loaded track of two notes, and a second track long enough for several
// pages more.
Song shownSong() {
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "kept"}), {note(barOne, 60), note(barOne, 62), endMarker()}},
                   LoadedTrack{trackHeader({.name = "long"}), std::vector<Event>(500, note(barOne, 64))}};
    song.tracks[1].events.push_back(endMarker());
    song.slots[1][0] = loadedTrackOffset(song, 0);
    return song;
}

// Another song that loads: other names, other bytes.
Song otherSong() {
    Song song = test::smallSong();
    song.patternNames[1] = "Other";
    return song;
}

// A way the file at a path changes after the load.
struct Change {
    const char* name;
    void (*make)(const std::string& path);
    bool reloads;  // whether the file there loads again afterwards
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

void replaceWith(const std::string& path, const Bytes& bytes) {
    const std::string fresh = path + ".new";
    writeFile(fresh, bytes);
    fs::rename(fresh, path);
}

const Change changes[] = {
    {"ReplacedByAnotherSong", [](const std::string& p) { replaceWith(p, write(otherSong())); }, true},
    {"WrittenInPlaceWithOtherBytes",
     [](const std::string& p) {
         Bytes bytes = write(shownSong());
         bytes[bytes.size() - 1] = 'Z';
         writeFile(p, bytes);
     },
     true},
    {"Truncated", [](const std::string& p) { fs::resize_file(p, 100); }, false},
    {"ReplacedByBytesThatAreNoSong", [](const std::string& p) { replaceWith(p, Bytes(3000, 'Q')); }, false},
    {"Deleted", [](const std::string& p) { fs::remove(p); }, false},
    {"ReplacedByAFifo",
     [](const std::string& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
     },
     false},
    {"ReplacedByAFolder",
     [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
     },
     false},
};

class ChangedOnDiskTest : public testing::TestWithParam<Change> {
protected:
    void SetUp() override {
        checked = write(shownSong());
        path = folder.write("SHOWN.SON", checked);
        f.openPath(path);
        ASSERT_NE(f.song(), nullptr);
        f.arrangementList.click(1);
        f.slotList.click(0);
        ASSERT_EQ(f.eventList.listCount(), 3);
    }
    // The bytes of the checked file from a 1-based position on, as many as the map shows.
    [[nodiscard]] std::vector<std::uint8_t> checkedFrom(std::int64_t first) const {
        const auto begin = checked.begin() + (first - 1);
        return {begin, begin + std::min<std::int64_t>(1024, static_cast<std::int64_t>(checked.size()) - first + 1)};
    }

    test::TempFolder folder;
    test::Viewer viewer;
    SongForm& f = viewer.form;
    Bytes checked;
    std::string path;
};

TEST_P(ChangedOnDiskTest, TheViewsKeepTheCheckedBytesUntilTheReload) {
    GetParam().make(path);

    f.goTo("p1");
    f.nextPageButton.click();
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(f.byteMap.content().bytes(), checkedFrom(1025));
    EXPECT_EQ(f.pageCaptionLabel.caption().substr(0, 13), " " + std::to_string(checked.size()) + " bytes,");
    f.showLastPage();
    EXPECT_EQ(f.byteMap.content().bytes(), checkedFrom(f.byteMap.content().start()));
    EXPECT_FALSE(f.byteMap.content().bytes().empty());

    // The mark of an event row lands on that event's bytes, and the readout of a marked byte
    // names the byte the map shows there.
    f.showEventRecord(1);
    const std::int64_t second = loadedTrackOffset(shownSong(), 0) + 1 + layout::trackHeaderSize + layout::eventSize;
    ASSERT_TRUE(f.byteMark.marks(second));
    const std::uint8_t shown = f.byteMap.content().bytes().at(static_cast<std::size_t>(second - f.byteMap.content().start()));
    EXPECT_EQ(shown, checked.at(static_cast<std::size_t>(second - 1)));
    EXPECT_NE(f.positionReadout(second).find(": " + std::to_string(shown) + " (0x"), std::string::npos);
    EXPECT_NE(f.positionReadout(second).find("track 17, event 2, byte 1 (note number)"), std::string::npos);
}

TEST_P(ChangedOnDiskTest, IsSaidOnceAsAWarning) {
    GetParam().make(path);
    f.checkSongOnDisk();
    EXPECT_TRUE(f.state().changedOnDisk);
    EXPECT_EQ(f.statusLine.text(), path + " changed on disk");
    EXPECT_EQ(f.statusLine.kind(), tk::StatusLine::Kind::warning);
    f.statusLine.clear();
    f.checkSongOnDisk();
    EXPECT_EQ(f.statusLine.text(), "");
}

TEST_P(ChangedOnDiskTest, AReloadLoadsTheNewFileOrKeepsTheSongAndSaysWhy) {
    GetParam().make(path);
    f.checkSongOnDisk();
    const OpenSong* before = f.song();
    const test::FormState shown = test::formState(f);
    ASSERT_TRUE(f.reloadButton.enabled());
    f.reloadButton.click();
    if (GetParam().reloads) {
        EXPECT_TRUE(viewer.refusals.empty());
        EXPECT_NE(f.song(), before);
        EXPECT_FALSE(f.state().changedOnDisk);
        EXPECT_EQ(f.song()->bytes().size(), fs::file_size(path));
        EXPECT_EQ(f.arrangementList.listIndex(), 1);  // a reload shows the song as a load does
    } else {
        ASSERT_EQ(viewer.refusals.size(), 1U);
        EXPECT_EQ(viewer.refusals[0].path, path);
        EXPECT_EQ(f.song(), before);
        EXPECT_EQ(test::formState(f), shown);
        EXPECT_TRUE(f.state().changedOnDisk);
        EXPECT_EQ(f.statusLine.kind(), tk::StatusLine::Kind::error);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDiskTest, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

class UnchangedOnDiskTest : public testing::Test {
protected:
    test::TempFolder folder;
    test::Viewer viewer;
};

TEST_F(UnchangedOnDiskTest, AFileLeftAloneIsNotSaidToHaveChanged) {
    const std::string path = folder.write("SAME.SON", write(shownSong()));
    viewer.form.openPath(path);
    (void)folder.write("NEIGHBOUR.SON", write(otherSong()));  // the folder changes, the song does not
    viewer.form.onFolderContentsChanged();
    EXPECT_FALSE(viewer.form.state().changedOnDisk);
    EXPECT_EQ(viewer.form.statusLine.text(), "");
}

TEST_F(UnchangedOnDiskTest, TheFolderChangingChecksTheSong) {
    const std::string path = folder.write("SAME.SON", write(shownSong()));
    viewer.form.openPath(path);
    replaceWith(path, write(otherSong()));
    viewer.form.onFolderContentsChanged();
    EXPECT_TRUE(viewer.form.state().changedOnDisk);
}

TEST_F(UnchangedOnDiskTest, BeforeAnyLoadThereIsNothingToCheckOrReload) {
    viewer.form.checkSongOnDisk();
    viewer.form.reload();
    EXPECT_FALSE(viewer.form.reloadButton.enabled());
    EXPECT_EQ(viewer.form.song(), nullptr);
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.statusLine.text(), "");
}

}  // namespace
}  // namespace son
