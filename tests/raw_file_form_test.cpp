// A refused song shown as its bytes: offered after the refusal, the map at the fault with the
// fault marked and named, the song's views empty saying why; and any file opened so.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// Builds a loaded track named "t" with `notes` notes of pitch 60 on consecutive ticks from barOne,
// followed by an end marker unless withEnd is false; notesTrack(1) therefore holds exactly two
// events, which the track18 offset below counts on.
LoadedTrack notesTrack(int notes, bool withEnd = true) {
    LoadedTrack t{trackHeader({.name = "t"}), {}};
    for (int e = 0; e < notes; ++e) t.events.push_back(note(barOne + e, 60));
    if (withEnd) t.events.push_back(endMarker());
    return t;
}

// Starts from the small fixture song, lets the caller alter it and returns the written bytes, so
// each damaged case differs from a song that loads only by that one change.
Bytes songBytes(const std::function<void(Song&)>& change) {
    Song song = test::smallSong();
    change(song);
    return write(song);
}

// Track 17 of one note and its end marker, track 18 after it.
constexpr std::int64_t track18 = layout::loadedTrackPos(1) + layout::trackHeaderSize + 2 * layout::eventSize;

// One damaged file for the parameterised test: the bytes to open, the position the form must mark,
// and text that must appear in the status line.
struct RefusedCase {
    const char* name;
    Bytes bytes;
    std::int64_t fault;     // the position marked
    std::string fieldThere;  // its name, said in the status line
};

// gtest calls this to print a parameter in failure messages; printing only the name keeps the
// kilobytes of file bytes out of the output.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Two tracks, of one note and of three; trimming 8 bytes off the end leaves the second track
// incomplete, and the expected fault is track18, that track's first byte, not the point where the
// bytes stop.
Bytes cutInsideTrack18() {
    Bytes bytes = songBytes([](Song& s) { s.tracks = {notesTrack(1), notesTrack(3)}; });
    bytes.resize(bytes.size() - 8);  // the end marker and two bytes of the last note
    return bytes;
}

// A song's header, and nothing but ones after it up to position 9000: the arrangement runs on.
Bytes onesAfterAHeader() {
    // 9000 bytes that are all 1, after which the first channelPos - 1 bytes are set back to zero.
    Bytes bytes(9000, 1);
    std::fill_n(bytes.begin(), layout::channelPos - 1, std::uint8_t{0});
    return bytes;
}

// Another kind of file: marked from its first byte, where its header shows it is no song's.
Bytes textFile() {
    // 9000 'x' characters copied into a byte vector; its expected fault is position 1, so marked
    // positions count from 1.
    const std::string text(9000, 'x');
    return {text.begin(), text.end()};
}

// Each case's bytes are built once, at static initialisation. For ArrangementOf100Entries the
// fault is the end of entry 99 and the status names what lies past it; for
// ShorterThanItsTextBlocks the fault equals the file's length of 9000.
const RefusedCase refusedCases[] = {
    {"TrackCutShort", cutInsideTrack18(), track18, "track 18, header byte 1 (kind)"},
    {"ArrangementOf100Entries", songBytes([](Song& s) { s.arrangement.assign(100, arrangeEntry({.pattern = 1})); }),
     layout::arrangeEndPos(99), "past the fault, not followed"},
    {"ShorterThanItsTextBlocks", onesAfterAHeader(), 9000, "arrangement entry 26, field 18 (text, character 6)"},
    {"NoSongFile", textFile(), 1, "header block 1, value 1"},
};

// Each test gets a fresh temporary folder and viewer; viewer.refusals records the loader's
// refusals, and the test looks for the last one's reason in the form.
class RefusedBytesTest : public testing::TestWithParam<RefusedCase> {
protected:
    test::TempFolder folder;
    test::Viewer viewer;
};

// Order matters: a good song is opened first, so that choosing the bad file is refused while that
// song stays on screen, and only then is showing the bytes offered.
TEST_P(RefusedBytesTest, ShowsTheFaultMarkedAndNamed) {
    const std::string good = folder.write("GOOD.SON", write(test::smallSong()));
    const std::string bad = folder.write("BAD.SON", GetParam().bytes);
    viewer.form.openSong(good);
    // Nothing has been refused yet, so there are no bytes to offer.
    EXPECT_FALSE(viewer.form.showBytesButton.enabled());
    viewer.form.fileList.setFileName("BAD.SON");
    ASSERT_NE(viewer.form.song(), nullptr) << "the song stays on screen after the refusal";
    ASSERT_TRUE(viewer.form.showBytesButton.enabled());

    // Clicking replaces the song with the refused file's bytes, so song() turns null while shown()
    // now holds the bad path.
    viewer.form.showBytesButton.click();
    EXPECT_EQ(viewer.form.song(), nullptr);
    ASSERT_NE(viewer.form.shown(), nullptr);
    EXPECT_EQ(viewer.form.shown()->path(), bad);
    EXPECT_EQ(viewer.form.shown()->titleNote(), "(refused)");
    EXPECT_FALSE(viewer.form.showBytesButton.enabled());
    const std::int64_t fault = GetParam().fault;
    // The mark must cover the fault and begin at it; cellOf finding it means the map was paged to
    // the fault rather than left on the first page.
    EXPECT_TRUE(viewer.form.byteMark.marks(fault));
    EXPECT_EQ(viewer.form.byteMark.first(), fault);
    EXPECT_TRUE(viewer.form.byteMap.content().cellOf(fault).has_value()) << "the map shows the fault's page";
    EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::error);
    EXPECT_NE(viewer.form.statusLine.text().find(GetParam().fieldThere), std::string::npos) << viewer.form.statusLine.text();
    // The status line carries both the field found at the fault and the loader's refusal reason.
    EXPECT_NE(viewer.form.statusLine.text().find(viewer.refusals.back().reason), std::string::npos);
    // The song's views are empty, the report saying why.
    EXPECT_TRUE(viewer.form.arrangementList.rows().empty());
    EXPECT_TRUE(viewer.form.slotList.rows().empty());
    EXPECT_TRUE(viewer.form.eventList.rows().empty());
    EXPECT_NE(viewer.form.reportBox.text().find(viewer.refusals.back().reason), std::string::npos);
    // The readout for the fault must begin with "position " (9 characters, the space included).
    EXPECT_EQ(viewer.form.positionReadout(fault).substr(0, 9), "position ");
}

// The last argument names each instance after its case, so failures read as
// DamagedSongs/RefusedBytesTest.TrackCutShort and so on.
INSTANTIATE_TEST_SUITE_P(DamagedSongs, RefusedBytesTest, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(RawFileForm, PagingAndGoingToAPositionWorkOnTheBytes) {
    test::TempFolder folder;
    test::Viewer viewer;
    const Bytes bytes = cutInsideTrack18();
    viewer.form.openBytes(folder.write("CUT.SON", bytes));
    // As this test uses it, "p1" goes to page 1, while a bare number such as "7489" goes to that
    // position.
    viewer.form.goTo("p1");
    // Pages start at position 1 and hold 1024 bytes: page 2 starts at 1 + 1024 = 1025. On page 1
    // there is no previous page, so its button is disabled.
    EXPECT_EQ(viewer.form.byteMap.content().start(), 1);
    EXPECT_FALSE(viewer.form.previousPageButton.enabled());
    viewer.form.nextPageButton.click();
    EXPECT_EQ(viewer.form.byteMap.content().start(), 1025);
    viewer.form.goTo("7489");
    EXPECT_TRUE(viewer.form.byteMark.marks(7489));
    // The readout names the field at any position, even where no fault is marked.
    EXPECT_NE(viewer.form.positionReadout(7489).find("fixed record 0 (track 0), header byte 1 (kind)"), std::string::npos);
    viewer.form.showLastPage();
    // The last page number equals pageCount of the file's size.
    EXPECT_EQ(viewer.form.state().page, pageCount(static_cast<std::int64_t>(bytes.size())));
}

// Asked for directly, a file that loads still opens as bytes: title note "(bytes)", no mark, the
// map at position 1 and no error status.
TEST(RawFileForm, ASongThatLoadsOpensAsBytesWithoutAFault) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openBytes(folder.write("GOOD.SON", write(test::smallSong())));
    ASSERT_NE(viewer.form.shown(), nullptr);
    EXPECT_EQ(viewer.form.shown()->titleNote(), "(bytes)");
    EXPECT_FALSE(viewer.form.byteMark.marked());
    EXPECT_EQ(viewer.form.byteMap.content().start(), 1);
    EXPECT_NE(viewer.form.statusLine.kind(), tk::StatusLine::Kind::error);
}

// Opening a song while bytes are shown replaces them: the title note is empty again and the
// arrangement list fills.
TEST(RawFileForm, ASongClickedAfterwardsReplacesTheBytes) {
    test::TempFolder folder;
    test::Viewer viewer;
    const std::string good = folder.write("GOOD.SON", write(test::smallSong()));
    viewer.form.openBytes(folder.write("CUT.SON", cutInsideTrack18()));
    viewer.form.openSong(good);
    ASSERT_NE(viewer.form.song(), nullptr);
    EXPECT_EQ(viewer.form.shown()->titleNote(), "");
    EXPECT_FALSE(viewer.form.arrangementList.rows().empty());
}

// A file shown as bytes that changes on disk is offered for reloading, and reloads as bytes.
TEST(RawFileForm, AChangedFileReloadsAsItsBytes) {
    test::TempFolder folder;
    test::Viewer viewer;
    const std::string path = folder.write("CUT.SON", cutInsideTrack18());
    viewer.form.openBytes(path);
    // The cut file is refused by the loader, so openBytes notes it as "(refused)" rather than
    // "(bytes)".
    EXPECT_EQ(viewer.form.shown()->titleNote(), "(refused)");
    viewer.form.checkSongOnDisk();
    // With the file unchanged since opening, checking the disk offers no reload.
    EXPECT_FALSE(viewer.form.reloadButton.enabled());
    (void)folder.write("CUT.SON.new", write(test::smallSong()));
    // The new bytes are written beside the file and renamed over it, so the path changes in one
    // step and the check never sees a half-written file.
    std::filesystem::rename(path + ".new", path);
    viewer.form.checkSongOnDisk();
    ASSERT_TRUE(viewer.form.reloadButton.enabled());
    viewer.form.reloadButton.click();
    EXPECT_FALSE(viewer.form.reloadButton.enabled());
    ASSERT_NE(viewer.form.shown(), nullptr);
    // The reloaded file now loads as a song, yet it stays in the byte view: "(bytes)" with no
    // fault.
    EXPECT_EQ(viewer.form.shown()->titleNote(), "(bytes)");
    EXPECT_FALSE(viewer.form.shown()->fault().has_value());
}

TEST(RawFileForm, NothingToShowIsNotOffered) {
    test::TempFolder folder;
    test::Viewer viewer;
    // A missing file gives no refused bytes, so showing them is not offered; opening its bytes
    // directly shows nothing and sets an error status.
    viewer.form.openPath(folder.path() + "/MISSING.SON");
    EXPECT_FALSE(viewer.form.showBytesButton.enabled());
    viewer.form.openBytes(folder.path() + "/MISSING.SON");
    EXPECT_EQ(viewer.form.shown(), nullptr);
    EXPECT_EQ(viewer.form.statusLine.kind(), tk::StatusLine::Kind::error);
}

}  // namespace
}  // namespace son
