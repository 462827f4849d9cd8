// Files and folders that are not what they seem: each is refused with its name and the reason,
// never blocks, and leaves the loaded song, the tables and every control as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
        viewer.load(goodPath);
        ASSERT_TRUE(viewer.refusals.empty());
        viewer.form.nextPageButton.click();
        tablesBefore = std::make_unique<SongTables>(*viewer.tables);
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
        expectUnchanged();
    }
    void expectUnchanged() {
        EXPECT_TRUE(*tablesBefore == *viewer.tables);
        EXPECT_EQ(shownBefore, test::formState(viewer.form));
    }
    bool listed(const std::string& name) {
        const auto& names = viewer.form.fileList.names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    test::TempFolder folder;
    test::Viewer viewer;
    std::string goodPath;
    std::unique_ptr<SongTables> tablesBefore;
    test::FormState shownBefore;
};

TEST_F(HostileFileTest, AFifoIsListedAndRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo((folder.path() + "/x.SON").c_str(), 0600), 0);
    viewer.form.fileList.setPath(folder.path());
    const auto& names = viewer.form.fileList.names();
    const auto at = std::find(names.begin(), names.end(), "x.SON");
    ASSERT_NE(at, names.end());
    viewer.form.fileList.select(static_cast<int>(at - names.begin()));
    expectRefusedAndUnchanged("x.SON", "is a FIFO");
}

TEST_F(HostileFileTest, AFolderNamedLikeASongIsNotListedAndIsRefused) {
    fs::create_directory(folder.path() + "/x.SON");
    click("x.SON");
    EXPECT_FALSE(listed("x.SON"));
    expectRefusedAndUnchanged("x.SON", "is a folder");
}

TEST_F(HostileFileTest, ALinkToADeviceIsRefused) {
    fs::create_symlink("/dev/zero", folder.path() + "/x.SON");
    click("x.SON");
    EXPECT_TRUE(listed("x.SON"));
    expectRefusedAndUnchanged("x.SON", "is a device");
}

TEST_F(HostileFileTest, ALinkToNothingIsRefused) {
    fs::create_symlink(folder.path() + "/gone", folder.path() + "/x.SON");
    click("x.SON");
    expectRefusedAndUnchanged("x.SON", "cannot be opened: No such file or directory");
}

TEST_F(HostileFileTest, ASparse4GBFileIsRefusedByItsLength) {
    const std::string path = folder.write("x.SON", {});
    fs::resize_file(path, 4ULL << 30);
    click("x.SON");
    expectRefusedAndUnchanged("x.SON", "is 4294967296 bytes long, longer than any song file");
}

TEST_F(HostileFileTest, ANameWithBlanksAndBytesThatAreNotUtf8Loads) {
    const std::string name = "my song \xff\xfe.SON";
    const std::string path = folder.write(name, write(test::smallSong()));
    click(name);
    EXPECT_TRUE(listed(name));
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.songPathLabel.caption(), path);
    EXPECT_EQ(viewer.tables->songPath, path);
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

class ChangedBeforeAPageTest : public HostileFileTest {};

TEST_F(ChangedBeforeAPageTest, ATruncatedFileShowsWhatIsLeft) {
    fs::resize_file(goodPath, 100);
    viewer.form.onPreviousPageClicked();
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.pageCaptionLabel.caption(), " 100 bytes, page  1 of  1");
    EXPECT_EQ(viewer.form.byteMap.cells().size(), 100U);
}

TEST_F(ChangedBeforeAPageTest, ADeletedFileIsRefused) {
    fs::remove(goodPath);
    viewer.form.nextPageButton.click();
    expectRefusedAndUnchanged("GOOD.SON", "No such file or directory");
}

TEST_F(ChangedBeforeAPageTest, AFileReplacedByAFifoIsRefusedWithoutWaiting) {
    fs::remove(goodPath);
    ASSERT_EQ(::mkfifo(goodPath.c_str(), 0600), 0);
    viewer.form.nextPageButton.click();
    expectRefusedAndUnchanged("GOOD.SON", "is a FIFO");
}

TEST_F(ChangedBeforeAPageTest, AFileReplacedByAFolderIsRefused) {
    fs::remove(goodPath);
    fs::create_directory(goodPath);
    viewer.form.nextPageButton.click();
    expectRefusedAndUnchanged("GOOD.SON", "is a folder");
}

TEST_F(ChangedBeforeAPageTest, AFileReplacedByOtherBytesShowsThem) {
    (void)folder.write("GOOD.SON", Bytes(3000, 'Q'));
    viewer.form.nextPageButton.click();
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.textCaptionLabel.caption(), std::string(1024, 'Q'));
}

}  // namespace
}  // namespace son
