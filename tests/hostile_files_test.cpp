// Files and folders that are not what they seem: each is refused with its name and the reason,
// never blocks, and leaves the loaded song, the tables and every control as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;
using namespace writer;

class HostileFileTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.tracks = {LoadedTrack{trackHeader({.name = "kept"}), {note(barOne, 60), endMarker()}}};
        goodPath = folder.write("GOOD.SON", write(song));
        viewer.form.openPath(goodPath);
        ASSERT_TRUE(viewer.refusals.empty());
        viewer.form.nextPageButton.click();
        songBefore = viewer.form.song();
        shownBefore = test::formState(viewer.form);
    }
    // Lists the folder anew and clicks the name (or gives it, where the list cannot show it).
    void click(const std::string& name) {
        viewer.form.fileList.setPath(folder.path());
        viewer.form.fileList.setFileName(name);
    }
    void expectRefusedAndUnchanged(const std::string& name, const std::string& reason) {
        ASSERT_EQ(viewer.refusals.size(), 1U);
        EXPECT_EQ(viewer.refusals[0].path, folder.path() + "/" + name);
        EXPECT_NE(viewer.refusals[0].reason.find(reason), std::string::npos) << viewer.refusals[0].reason;
        EXPECT_EQ(viewer.form.statusLine.text(), viewer.refusals[0].message());
        EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::error);
        expectUnchanged();
    }
    void expectUnchanged() {
        EXPECT_EQ(viewer.form.song(), songBefore);
        EXPECT_EQ(shownBefore, test::formState(viewer.form));
    }
    bool listed(const std::string& name) {
        const auto& names = viewer.form.fileList.names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    test::TempFolder folder;
    test::Viewer viewer;
    std::string goodPath;
    const OpenSong* songBefore = nullptr;
    test::FormState shownBefore;
};

// Something named x.SON that is no song file, made in the folder of songs.
struct Hostile {
    const char* name;
    void (*make)(const std::string& path);
    bool listed;  // whether the file list shows it
    const char* reason;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

const Hostile hostiles[] = {
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true, "is a FIFO"},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, false, "is a folder"},
    {"LinkToADevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, true, "is a device"},
    {"LinkToNothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, true,
     "cannot be opened: No such file or directory"},
    {"Sparse4GB",
     [](const std::string& p) {
         writer::writeFile(p, {});
         fs::resize_file(p, 4ULL << 30);
     },
     true, "is 4294967296 bytes long, longer than any song file"},
};

class HostileKindTest : public HostileFileTest, public testing::WithParamInterface<Hostile> {};

// Chosen in the list where the list shows it, given by name where it does not; never waited on.
TEST_P(HostileKindTest, IsRefusedWithItsReasonAndChangesNothing) {
    GetParam().make(folder.path() + "/x.SON");
    viewer.form.fileList.setPath(folder.path());
    EXPECT_EQ(listed("x.SON"), GetParam().listed);
    const auto& names = viewer.form.fileList.names();
    const auto at = std::find(names.begin(), names.end(), "x.SON");
    if (at != names.end()) {
        viewer.form.fileList.select(static_cast<int>(at - names.begin()));
    } else {
        viewer.form.fileList.setFileName("x.SON");
    }
    expectRefusedAndUnchanged("x.SON", GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileKindTest, testing::ValuesIn(hostiles),
                         [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST_F(HostileFileTest, ANameWithBlanksAndBytesThatAreNotUtf8Loads) {
    const std::string name = "my song \xff\xfe.SON";
    const std::string path = folder.write(name, write(test::smallSong()));
    click(name);
    EXPECT_TRUE(listed(name));
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.songPathLabel.caption(), path);
    EXPECT_EQ(viewer.tables().songPath, path);
}

TEST_F(HostileFileTest, ARefusedNameThatIsNotUtf8KeepsItsBytesInTheMessage) {
    const std::string name = "bad \xe9.SON";
    (void)folder.write(name, {1});
    click(name);
    expectRefusedAndUnchanged(name, "too short");
}

TEST_F(HostileFileTest, AFolderThatCannotBeListedShowsNoFilesAndKeepsTheSong) {
    viewer.form.folderList.setPath(goodPath);  // a file, not a folder: it cannot be listed
    EXPECT_TRUE(viewer.form.fileList.names().empty());
    const std::string locked = folder.path() + "/locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::none);
    viewer.form.folderList.setPath(locked);  // as root it still lists; either way nothing breaks
    EXPECT_TRUE(viewer.form.fileList.names().empty());
    expectUnchanged();
}

}  // namespace
}  // namespace son
