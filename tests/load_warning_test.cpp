// A file that ends before its tracks could start loads as before, and says it may be cut short:
// in the check, the status line, the file list and sondump's stderr.
#include <gtest/gtest.h>

#include "song/checked_song.h"
#include "song/song_layout.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using layout::loadedTrackPos;
using layout::textBlockEnd;

// The small song has one arrangement entry, no tracks, and ends where its tracks would start.
constexpr int entries = 1;

writer::Bytes cutAt(std::int64_t length) {
    writer::Bytes bytes = writer::write(test::smallSong());
    bytes.resize(static_cast<std::size_t>(length), 0);
    return bytes;
}

std::string warningFor(std::int64_t length) {
    return "ends at position " + std::to_string(length) + ", before its tracks would start at position " +
           std::to_string(loadedTrackPos(entries)) + ": it may be cut short";
}

TEST(LoadWarning, AFileEndingBeforeItsTracksCouldStartIsSaidToBeCutShort) {
    const struct {
        const char* where;
        std::int64_t length;
        bool warned;
    } cases[] = {
        {"at the end of the last text block", textBlockEnd(entries), true},
        {"in the unread gap", textBlockEnd(entries) + 5000, true},
        {"one byte before the tracks' start", loadedTrackPos(entries) - 2, true},
        {"at the tracks' start", loadedTrackPos(entries) - 1, true},
        {"one byte into the tracks", loadedTrackPos(entries), false},
    };
    for (const auto& c : cases) {
        const writer::Bytes bytes = cutAt(c.length);
        auto checked = checkSong("/songs/CUT.SON", FileBytes(bytes.begin(), bytes.end()));
        ASSERT_TRUE(std::holds_alternative<CheckedSong>(checked)) << c.where;
        const auto& warnings = std::get<CheckedSong>(checked).warnings();
        if (!c.warned) {
            EXPECT_TRUE(warnings.empty()) << c.where;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1U) << c.where;
        EXPECT_EQ(warnings[0].reason, warningFor(c.length)) << c.where;
        EXPECT_EQ(warnings[0].message(), "/songs/CUT.SON " + warningFor(c.length));
    }
}

writer::Bytes songWithATrack() {
    writer::Song song = test::smallSong();
    song.tracks = {writer::LoadedTrack{writer::trackHeader({}), {writer::endMarker()}}};
    return writer::write(song);
}

TEST(LoadWarning, ASongWithTracksHasNoWarning) {
    const writer::Bytes bytes = songWithATrack();
    auto checked = checkSong("WHOLE.SON", FileBytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(std::holds_alternative<CheckedSong>(checked));
    EXPECT_TRUE(std::get<CheckedSong>(checked).warnings().empty());
}

class CutShortTest : public testing::Test {
protected:
    void SetUp() override {
        whole = folder.write("WHOLE.SON", songWithATrack());
        cut = folder.write("CUT.SON", cutAt(textBlockEnd(entries) + 10));
    }
    test::TempFolder folder;
    test::Viewer viewer;
    std::string whole, cut;
};

TEST_F(CutShortTest, TheWindowLoadsItAndSaysSoInTheStatusLineAndTheFileList) {
    viewer.form.openPath(cut);
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.arrangementList.listCount(), 2);
    EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::warning);
    EXPECT_EQ(viewer.form.statusLine.text(), cut + " " + warningFor(textBlockEnd(entries) + 10));
    EXPECT_TRUE(viewer.form.fileList.warned("CUT.SON"));
    EXPECT_FALSE(viewer.form.fileList.refused("CUT.SON"));
}

TEST_F(CutShortTest, SondumpSaysSoOnStderrAndTheReportStaysTheSame) {
    for (const std::vector<std::string>& command : {std::vector<std::string>{"report"}, {"arrangement"}, {"where", "1"}, {"fields"}}) {
        std::vector<std::string> args = command;
        args.insert(args.begin() + 1, cut);
        const auto run = test::sondump(args);
        EXPECT_EQ(run.status, 0) << command[0];
        EXPECT_EQ(run.err, "sondump: " + cut + " " + warningFor(textBlockEnd(entries) + 10) + "\n") << command[0];
    }
    viewer.form.openPath(cut);
    EXPECT_EQ(test::sondump({"report", cut}).out, viewer.form.reportBox.text());
}

TEST_F(CutShortTest, AWholeSongLoadedNextClearsTheStatusLineAndKeepsTheMark) {
    viewer.form.openPath(cut);
    viewer.form.fileList.setFileName("WHOLE.SON");
    EXPECT_TRUE(viewer.form.fileList.warned("CUT.SON"));
    EXPECT_FALSE(viewer.form.fileList.warned("WHOLE.SON"));
    EXPECT_EQ(viewer.form.statusLine.text(), "");
}

}  // namespace
}  // namespace son
