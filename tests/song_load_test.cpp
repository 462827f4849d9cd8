// What a load puts into the tables, what it leaves, and the form after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "song/checked_song.h"
#include "song/song_layout.h"
#include "test_support/open_watch.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

LoadedTrack trackNamed(const std::string& name, std::size_t events = 1) {
    LoadedTrack t{trackHeader({.channel = 3, .name = name}), {}};
    for (std::size_t e = 1; e < events; ++e) t.events.push_back(note(barOne + static_cast<int>(e), 60));
    t.events.push_back(endMarker());
    return t;
}

class SongLoadTest : public testing::Test {
protected:
    void load(const Song& song, const std::string& name = "S.SON") {
        viewer.form.openPath(folder.write(name, write(song)));
        ASSERT_TRUE(viewer.refusals.empty()) << viewer.refusals.front().message();
    }
    const SongTables& t() const { return viewer.tables(); }

    test::TempFolder folder;
    test::Viewer viewer;
};

// The check looks for end markers a block of events at a time: a marker is found wherever it
// falls in or across blocks, and events that share bytes 3 and 4 with the markers (a note at the
// last tick) end nothing.
TEST(TrackEnds, ATrackEndsAtItsFirstEndMarkerWhereverItFalls) {
    constexpr int lastTick = 1048575;  // bytes 3 and 4 are 255, as in both end markers
    Song song = test::smallSong();
    const std::vector<int> lengths = {1, 2, 15, 16, 17, 31, 32, 33, 100, 1999, 2000};
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        LoadedTrack track{trackHeader({.name = "t" + std::to_string(k)}), {}};
        for (int e = 1; e < lengths[k]; ++e) track.events.push_back(note(lastTick, 60));
        track.events.push_back(endMarker(k % 2 == 0 ? EndForm::high : EndForm::low));
        song.tracks.push_back(track);
    }
    test::TempFolder folder;
    auto read = readSong(folder.write("ENDS.SON", write(song)));
    ASSERT_TRUE(std::holds_alternative<CheckedSong>(read)) << std::get<Refusal>(read).message();
    const auto& tracks = std::get<CheckedSong>(read).tracks();
    ASSERT_EQ(tracks.size(), lengths.size());
    for (std::size_t k = 0; k < lengths.size(); ++k) EXPECT_EQ(tracks[k].eventCount, lengths[k]) << "track " << k;
}

TEST_F(SongLoadTest, BeforeAnyLoadNoSongIsOpenAndFreshTablesAreZero) {
    EXPECT_EQ(viewer.form.song(), nullptr);
    const auto fresh = makeSongTables();
    EXPECT_EQ(fresh->trackCount, 0);
    EXPECT_EQ(fresh->trackOffset[17], 0);
    EXPECT_EQ(fresh->songPath, "");
    EXPECT_EQ(fresh->trackEvent.at(200, 2000)[5], 0);
    EXPECT_EQ(fresh->chanInstName[0], "");
}

TEST_F(SongLoadTest, BlocksAfterTheArrangementMoveBy24BytesPerEntry) {
    Song song = test::smallSong();
    song.arrangement.assign(3, arrangeEntry({.pattern = 1}));
    song.patternNames[0] = "Names@0";
    song.textBlocks[0] = "Text@1";
    song.tracks = {trackNamed("first")};
    const Bytes bytes = write(song);
    ASSERT_EQ(bytes[8761 - 1], 'N');
    ASSERT_EQ(bytes[12177 - 1], 'T');
    load(song);
    EXPECT_EQ(t().patternName[0], "Names@0 ");
    EXPECT_EQ(t().textBlock[1].substr(0, 6), "Text@1");
    EXPECT_EQ(t().trackOffset[17], 23261 - 1);
    EXPECT_EQ(t().trackName[17], "first   ");
}

TEST_F(SongLoadTest, ArrangementEndsAtTheFirstByteAbove100) {
    Song song = test::smallSong();
    song.arrangement = {arrangeEntry({.pattern = 100}), arrangeEntry({.pattern = 0})};
    song.arrangementEnd = 101;
    load(song);
    EXPECT_EQ(viewer.form.arrangementList.listCount(), 3);
    EXPECT_EQ(t().arrange[1][1], 100);
    // The ending byte is consumed: the names start 306 bytes after it.
    EXPECT_EQ(t().patternName[1], "Verse   ");
}

TEST_F(SongLoadTest, ReadsFixedRecordsAndLoadedTracks) {
    Song song = test::smallSong();
    song.fixed[3] = {trackHeader({.kind = 1, .channel = 9, .name = "Drums"}), note(barOne, 36, 100, 2)};
    song.tracks = {trackNamed("one", 3), trackNamed("two", 1)};
    load(song);
    EXPECT_EQ(t().trackCount, 19);
    EXPECT_EQ(t().trackOffset[3], 7488 + 150);
    EXPECT_EQ(t().trackHeader[4][3], 9);
    EXPECT_EQ(t().trackName[3], "Drums   ");
    EXPECT_EQ(t().trackEvent.at(3, 1)[0], 36);
    EXPECT_EQ(t().trackEvent.at(3, 1)[5], 2);
    EXPECT_EQ(t().trackOffset[18], t().trackOffset[17] + 44 + 3 * 6);
    EXPECT_EQ(t().trackEvent.at(17, 3)[0], 127);  // the end marker is stored
}

TEST_F(SongLoadTest, OneByteAfterTheLastTrackIsNoTrack) {
    for (const Bytes& trailing : {Bytes{}, Bytes{0x55}}) {
        Song song = test::smallSong();
        song.tracks = {trackNamed("only")};
        song.trailing = trailing;
        load(song, "T" + std::to_string(trailing.size()) + ".SON");
        EXPECT_EQ(t().trackCount, 18) << trailing.size() << " trailing bytes";
    }
}

TEST_F(SongLoadTest, AFileWithoutRoomForATrackHasOnlyTheFixedRecords) {
    Song song = test::smallSong();
    song.trailing = {1};
    load(song);
    EXPECT_EQ(t().trackCount, 17);
}

TEST_F(SongLoadTest, SlotPointersResolveToFixedRecordsAndLoadedTracks) {
    Song song = test::smallSong();
    song.tracks = {trackNamed("a"), trackNamed("b")};
    song.slots[1][0] = fixedTrackOffset(5);
    song.slots[1][1] = loadedTrackOffset(song, 1);
    song.slots[1][2] = 12345;  // matches nothing
    song.slots[1][3] = 0;      // matches index trackCount, whose offset is still 0
    load(song);
    EXPECT_EQ(t().slotTrack[1][1], 5);
    EXPECT_EQ(t().slotTrack[2][1], 18);
    EXPECT_EQ(t().slotTrack[3][1], 0);
    EXPECT_EQ(t().slotTrack[4][1], 19);
}

TEST_F(SongLoadTest, LoadingTheSameFileTwiceGivesTheSameResult) {
    Song song = test::smallSong();
    song.tracks = {trackNamed("a", 4)};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    load(song);
    const SongTables once = t();
    const test::FormState shown = test::formState(viewer.form);
    load(song);
    EXPECT_TRUE(once == t());
    EXPECT_EQ(shown, test::formState(viewer.form));
}

TEST_F(SongLoadTest, TheFormShowsTheSongAfterALoad) {
    Song song = test::smallSong();
    song.arrangement.push_back(arrangeEntry({.pattern = 2, .text = "Second"}));
    const std::string path = folder.write("F.SON", write(song));
    viewer.form.openPath(path);
    const SongForm& f = viewer.form;
    EXPECT_EQ(f.songPathLabel.caption(), path);
    EXPECT_EQ(f.pageCaptionLabel.caption(), "");
    EXPECT_EQ(f.arrangementList.listCount(), 3);
    EXPECT_EQ(f.arrangementList.listIndex(), 1);
    EXPECT_EQ(f.slotList.listCount(), 16);
    EXPECT_EQ(f.patternNumberBox.text(), "1");
    EXPECT_EQ(f.patternNameBox.text(), "Verse   ");
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  12153");
    // Paging can start at once, both ways from the map's start.
    EXPECT_TRUE(f.nextPageButton.enabled());
    EXPECT_TRUE(f.previousPageButton.enabled());
    EXPECT_EQ(viewer.form.state().page, 0);
}

TEST_F(SongLoadTest, ASongWithoutEntriesShowsRow0) {
    Song song = test::smallSong();
    song.arrangement.clear();
    load(song);
    EXPECT_EQ(viewer.form.arrangementList.listCount(), 1);
    EXPECT_EQ(viewer.form.arrangementList.listIndex(), 0);
    EXPECT_EQ(viewer.form.patternInfoList.list(1), "pattern transpose: -64");
}

TEST_F(SongLoadTest, AFolderEndingInASeparatorGetsNoSecondOne) {
    const std::string path = folder.write("P.SON", write(test::smallSong()));
    viewer.form.folderList.setPath(folder.path() + "/");
    viewer.form.fileList.setFileName("P.SON");
    EXPECT_EQ(viewer.form.songPathLabel.caption(), path);
    EXPECT_EQ(tk::joinPath("/", "x.SON"), "/x.SON");
    EXPECT_EQ(tk::joinPath("/home/me", "x.SON"), "/home/me/x.SON");
}

// The load reads the file once and draws everything, the first byte map included, from the
// bytes it checked: a file changed on disk meanwhile cannot give one click two songs.
TEST_F(SongLoadTest, AClickOpensTheFileOnceAndMapsTheBytesItChecked) {
    Song song = test::smallSong();
    song.textBlocks[0] = "checked words";
    const Bytes bytes = write(song);
    const std::string path = folder.write("ONCE.SON", bytes);
    test::OpenWatch watch(path);
    viewer.form.openPath(path);
    EXPECT_EQ(watch.opens(), 1);
    ASSERT_TRUE(viewer.refusals.empty());
    const ByteMapModel& map = viewer.form.byteMap.content();
    EXPECT_EQ(map.start(), layout::textBlockPos(1));
    EXPECT_TRUE(std::equal(map.bytes().begin(), map.bytes().end(), bytes.begin() + (map.start() - 1)));
    EXPECT_EQ(viewer.form.textCaptionLabel.caption().substr(0, 13), "checked words");
}

TEST_F(SongLoadTest, ALoadAfterPagingShowsTheNewSongsFirstTextBlock) {
    load(test::smallSong(), "A.SON");
    viewer.form.goTo("p3");
    ASSERT_EQ(viewer.form.startCaptionLabel.caption(), "Start Position:  2049");
    Song other = test::smallSong();
    other.arrangement.push_back(arrangeEntry({.pattern = 2}));
    other.textBlocks[0] = "Other";
    load(other, "B.SON");
    EXPECT_EQ(viewer.form.startCaptionLabel.caption(), "Start Position:  12153");
    EXPECT_EQ(viewer.form.pageCaptionLabel.caption(), "");
    EXPECT_EQ(viewer.form.textCaptionLabel.caption().substr(0, 5), "Other");
    EXPECT_EQ(viewer.form.byteMap.content().bytes().size(), 1024U);
}

TEST_F(SongLoadTest, APathRelativeToTheCurrentFolderOpensTheSong) {
    const std::string path = folder.write("REL.SON", write(test::smallSong()));
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    viewer.form.openPath("REL.SON");
    std::filesystem::current_path(before);
    EXPECT_TRUE(viewer.refusals.empty());
    EXPECT_EQ(viewer.form.songPathLabel.caption(), path);
    EXPECT_EQ(viewer.form.folderList.path(), folder.path());
    EXPECT_EQ(viewer.form.fileList.fileName(), "REL.SON");
}

}  // namespace
}  // namespace son
