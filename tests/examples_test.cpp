// The bundled example songs: written by the project's own program, loadable, and up to date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "test_support/song_fixture.h"

namespace son {
namespace {

// The whole file in binary; a missing file reads empty, which the test asserts against.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* const examples[] = {"HARBOUR.SON", "SKETCH.SON"};

// Runs the generator into a temporary folder, the paths in single quotes so spaces survive the
// shell, then compares each example byte for byte with the committed one.
TEST(Examples, AreWhatTheGeneratorWritesNow) {
    test::TempFolder folder;
    const std::string command = "'" + std::string(SONVIEW_MAKE_EXAMPLES) + "' '" + folder.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : examples) {
        const std::string committed = contents(std::string(SONVIEW_EXAMPLES_DIR) + "/" + name);
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(committed == contents(folder.path() + "/" + name)) << name << " is out of date: rebuild the examples";
    }
}

TEST(Examples, LoadWithTracksAndAnArrangement) {
    for (const char* name : examples) {
        test::Viewer viewer;
        viewer.form.openPath(std::string(SONVIEW_EXAMPLES_DIR) + "/" + name);
        // The message is built only when the assertion fails, so front() is read only when
        // refusals holds one.
        ASSERT_TRUE(viewer.refusals.empty()) << viewer.refusals.front().message();
        // More than 17 tracks, at least 4 arrangement rows and 16 slots listed.
        EXPECT_GT(viewer.tables().trackCount, 17) << name;
        EXPECT_GE(viewer.form.arrangementList.listCount(), 4) << name;
        EXPECT_EQ(viewer.form.slotList.listCount(), 16) << name;
    }
}

}  // namespace
}  // namespace son
