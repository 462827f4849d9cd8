// The window's search in the bytes: each kind of pattern finds its places, every hit is marked,
// the first from the map's start is shown, and next and previous go round the hits.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// A song with "first text block", an entry text stored with its high bits set, and one track of
// a C3 (note 60) Note and NoteOff and the end marker.
Song searchedSong() {
    Song song = test::smallSong();
    Entry entry = arrangeEntry({.pattern = 1, .text = "chorus"});
    for (int k = 0; k < 6; ++k) entry[static_cast<std::size_t>(layout::entryField::textFirst - 1 + k)] |= 0x80;
    song.arrangement = {entry};
    song.tracks = {{trackHeader({.name = "tune"}), {note(barOne, 60), noteOff(barOne + 10, 60), endMarker()}}};
    return song;
}

constexpr std::int64_t firstEvent = layout::loadedTrackPos(1) + layout::trackHeaderSize;

struct FindCase {
    const char* name;
    std::string pattern;
    bool hex;
    std::vector<std::int64_t> positions;  // every hit's first byte, in file order
    std::string kind;                     // what the status line calls the first hit
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

const FindCase findCases[] = {
    {"TextInEitherCase", "FIRST TEXT", false, {layout::textBlockPos(1)}, "(text)"},
    {"TextByItsLowSevenBits", "chorus", false, {layout::arrangePos + layout::entryField::textFirst - 1}, "(7-bit text)"},
    {"NoteName", "C3", false, {firstEvent, firstEvent + layout::eventSize}, "(note)"},
    {"BytesInHex", "7f ff ff ff", true, {firstEvent + 2 * layout::eventSize}, "(bytes)"},
};

class FindInBytesTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindInBytesTest, MarksEveryHitAndShowsTheFirst) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openSong(folder.write("S.SON", write(searchedSong())));
    viewer.form.goTo("p1");
    viewer.form.findInBytes(GetParam().pattern, GetParam().hex);
    std::vector<std::int64_t> marked;
    for (const auto& s : viewer.form.hitMarks.stretches()) marked.push_back(s.first);
    EXPECT_EQ(marked, GetParam().positions);
    const std::int64_t first = GetParam().positions.front();
    EXPECT_EQ(viewer.form.byteMark.first(), first);
    EXPECT_TRUE(viewer.form.byteMap.content().cellOf(first).has_value());
    const std::string& status = viewer.form.statusLine.text();
    EXPECT_NE(status.find("1 of " + std::to_string(GetParam().positions.size())), std::string::npos) << status;
    EXPECT_NE(status.find("position " + std::to_string(first)), std::string::npos) << status;
    EXPECT_NE(status.find(GetParam().kind), std::string::npos) << status;
}

INSTANTIATE_TEST_SUITE_P(Patterns, FindInBytesTest, testing::ValuesIn(findCases),
                         [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST(FindInBytes, NextAndPreviousGoRoundTheHits) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openSong(folder.write("S.SON", write(searchedSong())));
    viewer.form.goTo("p1");
    viewer.form.findInBytes("C3", false);
    EXPECT_EQ(viewer.form.byteMark.first(), firstEvent);
    viewer.form.findNext();
    EXPECT_EQ(viewer.form.byteMark.first(), firstEvent + layout::eventSize);
    viewer.form.findNext();
    EXPECT_EQ(viewer.form.byteMark.first(), firstEvent);
    viewer.form.findPrevious();
    EXPECT_EQ(viewer.form.byteMark.first(), firstEvent + layout::eventSize);
    EXPECT_NE(viewer.form.statusLine.text().find("2 of 2"), std::string::npos);
}

// From the map's start on: a search made on the page after the first hit shows the second.
TEST(FindInBytes, StartsFromTheMapsStart) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openSong(folder.write("S.SON", write(searchedSong())));
    viewer.form.showBytes(firstEvent + 1);
    viewer.form.findInBytes("C3", false);
    EXPECT_EQ(viewer.form.byteMark.first(), firstEvent + layout::eventSize);
    EXPECT_NE(viewer.form.statusLine.text().find("2 of 2"), std::string::npos);
}

TEST(FindInBytes, ARefusedFileIsSearchedAsItsBytes) {
    test::TempFolder folder;
    test::Viewer viewer;
    Bytes cut = write(searchedSong());
    cut.resize(cut.size() - 3);
    viewer.form.openBytes(folder.write("CUT.SON", cut));
    viewer.form.findInBytes("first text", false);
    ASSERT_EQ(viewer.form.hitMarks.stretches().size(), 1U);
    EXPECT_EQ(viewer.form.hitMarks.stretches()[0].first, layout::textBlockPos(1));
    viewer.form.findInBytes("C3", false);  // no song, so no notes: only the text "C3", which is nowhere
    EXPECT_TRUE(viewer.form.hitMarks.stretches().empty());
    EXPECT_NE(viewer.form.statusLine.text().find("nowhere"), std::string::npos);
}

TEST(FindInBytes, WordsThatAreNoHexAreSaidAndChangeNothing) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openSong(folder.write("S.SON", write(searchedSong())));
    viewer.form.findInBytes("first", false);
    const auto before = viewer.form.hitMarks.stretches().size();
    viewer.form.findInBytes("3G", true);
    EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::error);
    EXPECT_EQ(viewer.form.hitMarks.stretches().size(), before);
}

// The search and the comparison as work for another thread: what they find lands only where they
// ran whole and the same file is still shown; the file they read stays alive while they run, even
// after another is loaded.
TEST(FormJobs, LandOnlyWholeAndOnTheFileTheyRead) {
    test::TempFolder folder;
    const std::string first = folder.write("S.SON", write(searchedSong()));
    Song other = searchedSong();
    other.tracks[0].header = trackHeader({.name = "other"});
    const std::string second = folder.write("T.SON", write(other));
    using Make = std::unique_ptr<FormJob> (*)(SongForm& form, const std::string& other);
    const struct {
        const char* name;
        Make make;
    } jobs[] = {
        {"search", [](SongForm& form, const std::string&) { return form.findInBytesJob("C3", false); }},
        {"comparison", [](SongForm& form, const std::string& path) { return form.compareJob(path); }},
    };
    enum class Meanwhile { nothing, cancel, loadAnother };
    // What the form shows (hits and differences) after the job ran on its thread and finished.
    const auto landed = [&](Make make, Meanwhile meanwhile, double& share) {
        test::Viewer viewer;
        viewer.form.openSong(first);
        std::unique_ptr<FormJob> job = make(viewer.form, second);
        if (!job) return std::size_t{0};
        WorkProgress progress;
        if (meanwhile == Meanwhile::cancel) progress.cancel();
        std::thread running([&] { job->run(progress); });
        // The first song's tables go from the form while the job may still read them.
        if (meanwhile == Meanwhile::loadAnother) viewer.form.openSong(second);
        running.join();
        job->finish(viewer.form);
        share = progress.share();
        return viewer.form.hitMarks.stretches().size() + viewer.form.differenceList.rows().size();
    };
    for (const auto& j : jobs) {
        double share = 0;
        EXPECT_EQ(landed(j.make, Meanwhile::cancel, share), 0U) << j.name << ": a cancelled job landed";
        EXPECT_EQ(landed(j.make, Meanwhile::loadAnother, share), 0U) << j.name << ": a job landed on another file";
        EXPECT_GT(landed(j.make, Meanwhile::nothing, share), 0U) << j.name << ": a whole job did not land";
        EXPECT_EQ(share, 1.0) << j.name;
    }
}

TEST(PositionMarks, MarksEachStretchAndNothingBetween) {
    tk::PositionMarks marks;
    marks.mark({{20, 25}, {3, 3}, {10, 12}});
    for (std::int64_t p : {3, 10, 11, 12, 20, 25}) EXPECT_TRUE(marks.marks(p)) << p;
    for (std::int64_t p : {1, 2, 4, 9, 13, 19, 26}) EXPECT_FALSE(marks.marks(p)) << p;
    marks.clear();
    EXPECT_FALSE(marks.marks(3));
}

}  // namespace
}  // namespace son
