// The drive, folder and file lists of the chooser.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/open_watch.h"
#include "test_support/song_fixture.h"
#include "toolkit/chooser.h"

namespace son::tk {
namespace {

namespace fs = std::filesystem;

// The cases show that matching ignores case and must cover the whole name. "*" may match nothing,
// as ".SON" and the empty name show. "?" stands for one character. Anything after the pattern's
// end fails, as in "A.SONG" and "A.SON.bak", while "x.son.son" passes because only its end has to
// meet ".SON".
TEST(MatchesPattern, IgnoresCaseAndHonoursWildcards) {
    const struct {
        const char* name;
        const char* pattern;
        bool want;
    } cases[] = {{"A.SON", "*.SON", true},     {"a.son", "*.SON", true},      {"a.SoN", "*.SON", true},
                 {".SON", "*.SON", true},      {"A.SONG", "*.SON", false},    {"A.SON.bak", "*.SON", false},
                 {"ASON", "*.SON", false},     {"x.son.son", "*.SON", true},  {"abc", "a?c", true},
                 {"abc", "*", true},           {"", "*", true},               {"abd", "a?c", false}};
    // The name and pattern go into the message so a failing case says which pair it was.
    for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.want) << c.name << " ~ " << c.pattern;
}

// dir.SON matches the pattern but is a folder, so the list must check each entry's kind and not
// only its name. notes.txt is left out by the pattern, and the rest come sorted.
TEST(FileList, ListsSongFilesOfTheFolderSortedAndLeavesFoldersOut) {
    test::TempFolder folder;
    for (const char* name : {"b.son", "A.SON", "notes.txt", "c.SoN"}) (void)folder.write(name, {1});
    fs::create_directory(folder.path() + "/dir.SON");
    FileList list;
    list.setPath(folder.path());
    EXPECT_EQ(list.names(), (std::vector<std::string>{"A.SON", "b.son", "c.SoN"}));
    // Setting a path selects no row.
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(FileList, SelectingANameRunsTheClickWithTheName) {
    test::TempFolder folder;
    (void)folder.write("A.SON", {1});
    FileList list;
    std::vector<std::string> clicked;
    // The handler reads fileName() at the moment of each click, so the recorded names show what
    // the list reports as chosen each time.
    list.onClick = [&] { clicked.push_back(list.fileName()); };
    list.setPath(folder.path());
    list.select(0);
    // A name that is not in the list still runs the click, and it leaves the list with no row
    // selected (index -1).
    list.setFileName("other name.SON");
    EXPECT_EQ(clicked, (std::vector<std::string>{"A.SON", "other name.SON"}));
    EXPECT_EQ(list.listIndex(), -1);
}

// A missing folder gives an empty list instead of an error escaping the test.
TEST(FileList, AFolderThatCannotBeListedShowsNoFiles) {
    FileList list;
    list.setPath("/no/such/folder");
    EXPECT_TRUE(list.names().empty());
}

// The rows run from the root down to the folder, which is marked open, then hold its subfolders in
// name order one level deeper. file.SON adds no row, so the last three rows are the folder, alpha
// and zeta.
TEST(FolderList, ShowsThePathFromTheRootThenTheSubfolders) {
    test::TempFolder folder;
    fs::create_directory(folder.path() + "/zeta");
    fs::create_directory(folder.path() + "/alpha");
    (void)folder.write("file.SON", {1});
    FolderList list;
    int changes = 0;
    list.onChange = [&] { ++changes; };
    list.setPath(folder.path());
    // A second setPath to the same folder must not run onChange, so the count stays at 1.
    list.setPath(folder.path());  // no change, no handler
    EXPECT_EQ(changes, 1);
    const auto& rows = list.rows();
    ASSERT_GE(rows.size(), 4U);
    EXPECT_EQ(rows.front().path, "/");
    EXPECT_EQ(rows[rows.size() - 3].path, folder.path());
    EXPECT_TRUE(rows[rows.size() - 3].open);
    EXPECT_EQ(rows[rows.size() - 2].name, "alpha");
    EXPECT_EQ(rows.back().path, folder.path() + "/zeta");
    EXPECT_EQ(rows.back().depth, rows[rows.size() - 3].depth + 1);
}

// The list stays empty until showMounted fills it. The chosen drive is either the root or a prefix
// of the current directory, and /proc is never offered.
TEST(DriveList, IsEmptyUntilShownThenStartsWithTheRootAndHoldsTheCurrentFolder) {
    DriveList drives;
    EXPECT_TRUE(drives.drives().empty());
    drives.showMounted();
    ASSERT_FALSE(drives.drives().empty());
    EXPECT_EQ(drives.drives().front(), "/");
    const std::string cwd = fs::current_path().string();
    EXPECT_TRUE(drives.drive() == "/" || cwd.starts_with(drives.drive()));
    for (const auto& d : drives.drives()) EXPECT_NE(d, "/proc");
}

TEST(DriveList, FollowingAPathShowsItsDriveWithoutAChange) {
    DriveList drives;
    // Worked cases: "/media/disk3/x" falls to "/" and not to "/media/disk", so a drive must match
    // whole path parts. "/media/disk2" picks "/media/disk2" over "/media/disk", so the longest
    // match wins.
    drives.setDrives({"/", "/media/disk", "/media/disk2"}, "/");
    int changes = 0;
    drives.onChange = [&] { ++changes; };
    const struct {
        const char* path;
        const char* drive;
    } cases[] = {{"/media/disk/songs", "/media/disk"}, {"/media/disk2", "/media/disk2"},
                 {"/media/disk3/x", "/"}, {"/home", "/"}};
    for (const auto& c : cases) {
        drives.follow(c.path);
        EXPECT_EQ(drives.drive(), c.drive) << c.path;
    }
    // Following only shows the drive; it never runs onChange.
    EXPECT_EQ(changes, 0);
}

TEST(FolderList, ListsTheFolderOnceAndHandsItsFilesToTheFileList) {
    test::TempFolder folder;
    fs::create_directory(folder.path() + "/sub");
    for (const char* name : {"B.SON", "a.son", "notes.txt"}) (void)folder.write(name, {1});
    test::Viewer viewer;
    // OpenWatch counts how often the folder is opened. One open means the file list is fed from
    // the folder list's own listing, not from a second read.
    test::OpenWatch watch(folder.path());
    viewer.form.folderList.setPath(folder.path());
    EXPECT_EQ(watch.opens(), 1);
    // The folder list keeps every file in byte order, with B.SON before a.son, and the file list
    // keeps only the song files.
    EXPECT_EQ(viewer.form.folderList.fileNames(), (std::vector<std::string>{"B.SON", "a.son", "notes.txt"}));
    EXPECT_EQ(viewer.form.fileList.names(), (std::vector<std::string>{"B.SON", "a.son"}));
    EXPECT_EQ(viewer.form.folderList.rows().back().name, "sub");
}

TEST(Chooser, ADriveChangeMovesTheFolderAndFileLists) {
    test::TempFolder folder;
    (void)folder.write("S.SON", {1});
    test::Viewer viewer;
    viewer.form.driveList.setDrives({"/", folder.path()}, "/");
    // Choosing a drive moves both lists to it, and the file list reads the new folder's songs.
    viewer.form.driveList.setDrive(folder.path());
    EXPECT_EQ(viewer.form.folderList.path(), folder.path());
    EXPECT_EQ(viewer.form.fileList.path(), folder.path());
    EXPECT_EQ(viewer.form.fileList.names(), (std::vector<std::string>{"S.SON"}));
}

TEST(Chooser, AFolderChangeKeepsTheLoadedSong) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openPath(folder.write("S.SON", writer::write(test::smallSong())));
    const test::FormState shown = test::formState(viewer.form);
    // Browsing to the root must leave the whole form state as it was, so the loaded song stays
    // shown.
    viewer.form.folderList.setPath("/");
    EXPECT_EQ(test::formState(viewer.form), shown);
}

TEST(Chooser, StartUpShowsTheCurrentFolder) {
    test::Viewer viewer;
    EXPECT_EQ(viewer.form.folderList.path(), fs::current_path().string());
    EXPECT_EQ(viewer.form.fileList.path(), fs::current_path().string());
    EXPECT_EQ(viewer.form.pageCaptionLabel.caption(), "No File Selected");
    EXPECT_FALSE(viewer.form.nextPageButton.enabled());
    EXPECT_FALSE(viewer.form.previousPageButton.enabled());
    // Before any file is loaded, both page buttons are off and the note-off check starts at 1.
    EXPECT_EQ(viewer.form.noteOffCheck.value(), 1);
}

// The current folder gone, the home folder; the home folder unknown too, the root.
TEST(Chooser, StartFolderFallsBackToHomeThenRoot) {
    const auto before = fs::current_path();
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    test::TempFolder folder;
    // The working folder is entered and then removed, so the current path no longer exists when
    // startFolder runs.
    const std::string gone = folder.path() + "/gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    ::setenv("HOME", folder.path().c_str(), 1);
    const std::string withHome = startFolder();
    ::unsetenv("HOME");
    const std::string withoutHome = startFolder();
    // The working folder and HOME are both restored before the checks, so a failed expectation
    // leaves no changed process state for later tests.
    fs::current_path(before);
    if (home != nullptr) ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(withHome, folder.path());
    EXPECT_EQ(withoutHome, "/");
}

}  // namespace
}  // namespace son::tk
