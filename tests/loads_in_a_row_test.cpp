// Loads one after another on one form: each shows its own song only, exactly as a fresh start
// that loaded the same file.
#include <gtest/gtest.h>

#include <random>

#include "song/song_layout.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

std::string randomText(std::mt19937& rng, std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s += static_cast<char>(rng() % 256);
    return s;
}

Header randomHeader(std::mt19937& rng) {
    Header h{};
    for (auto& b : h) b = static_cast<std::uint8_t>(rng() % 256);
    return h;
}

Event randomEvent(std::mt19937& rng) {
    for (;;) {
        Event e{};
        for (auto& b : e) b = static_cast<std::uint8_t>(rng() % 256);
        if (!layout::isEndMarker(e[0], e[1], e[2], e[3])) return e;
    }
}

Song randomSong(std::mt19937& rng) {
    Song song;
    for (auto& c : song.channels) c = {randomText(rng, 8), static_cast<std::uint8_t>(rng() % 4)};
    for (auto& r : song.fixed) r = {randomHeader(rng), randomEvent(rng)};
    const std::size_t entries = rng() % 6;
    for (std::size_t n = 0; n < entries; ++n) {
        Entry e{};
        for (auto& b : e) b = static_cast<std::uint8_t>(rng() % 256);
        e[0] = static_cast<std::uint8_t>(rng() % 101);
        song.arrangement.push_back(e);
    }
    song.arrangementEnd = static_cast<std::uint8_t>(101 + rng() % 155);
    for (auto& name : song.patternNames) name = randomText(rng, 8);
    for (auto& block : song.textBlocks) block = randomText(rng, 64);
    const std::size_t tracks = rng() % 5;
    for (std::size_t k = 0; k < tracks; ++k) {
        LoadedTrack t{randomHeader(rng), {}};
        const std::size_t events = rng() % 30;
        for (std::size_t e = 0; e < events; ++e) t.events.push_back(randomEvent(rng));
        t.events.push_back(endMarker(rng() % 2 ? EndForm::high : EndForm::low, static_cast<std::uint8_t>(rng()), 0));
        song.tracks.push_back(t);
    }
    for (auto& pattern : song.slots) {
        for (auto& pointer : pattern) {
            switch (rng() % 4) {
                case 0: pointer = fixedTrackOffset(static_cast<int>(rng() % 17)); break;
                case 1: pointer = tracks ? loadedTrackOffset(song, rng() % tracks) : 0; break;
                case 2: pointer = 0; break;
                default: pointer = static_cast<std::uint32_t>(23188 + rng() % 400); break;  // near the tracks
            }
        }
    }
    if (rng() % 3 == 0) song.trailing = {static_cast<std::uint8_t>(rng())};
    return song;
}

// A song with one fault that the load must refuse.
Bytes damaged(std::mt19937& rng) {
    Song song = randomSong(rng);
    switch (rng() % 4) {
        case 0: {
            Bytes bytes = write(song);
            bytes.resize(layout::textBlockEnd(static_cast<int>(song.arrangement.size())) - 1 - rng() % 5000);
            return bytes;
        }
        case 1: song.tracks.push_back({randomHeader(rng), {randomEvent(rng)}}); break;  // no end marker
        case 2: song.trailing = {1, 2}; break;  // a track header cut short
        default: song.arrangement.assign(100, arrangeEntry({})); break;
    }
    return write(song);
}

// What a fresh start followed by one load of path shows.
struct Fresh {
    explicit Fresh(const std::string& path) { viewer.form.openPath(path); }
    test::Viewer viewer;
};

// A song that fills more than the small song below: more entries, more tracks, a slot of every
// pattern that its tracks match, and texts everywhere.
Song largerSong() {
    Song song = test::smallSong();
    song.arrangement.assign(5, arrangeEntry({.pattern = 3, .flags12 = 0x7f, .text = "Big"}));
    for (int k = 0; k < 6; ++k) {
        song.tracks.push_back({trackHeader({.channel = 9, .transpose = 3, .velocity = 4, .name = "big" + std::to_string(k)}),
                               {note(barOne, 60), noteOff(barOne + 10, 60), endMarker()}});
    }
    for (std::size_t p = 0; p < 100; ++p) {
        for (std::size_t s = 0; s < 16; ++s) song.slots[p][s] = loadedTrackOffset(song, (p + s) % 6);
    }
    for (auto& name : song.patternNames) name = "BIGNAME";
    for (auto& block : song.textBlocks) block = "big text";
    for (auto& c : song.channels) c = {"BigInst", 7};
    return song;
}

// One entry, no loaded tracks, and slot pointers that match nothing the larger song had.
Song smallerSong() {
    Song song = test::smallSong();
    song.slots[1][0] = 4242;
    song.slots[3][5] = 0;
    return song;
}

// Everything but the chooser, which keeps its place from one load to the next.
void expectSameAsFresh(const test::Viewer& after, const std::string& path, const std::string& what) {
    const Fresh fresh(path);
    EXPECT_TRUE(fresh.viewer.tables() == after.tables()) << what;
    EXPECT_EQ(test::formState(fresh.viewer.form), test::formState(after.form)) << what;
}

TEST(LoadsInARow, ASmallerSongAfterALargerOneShowsOnlyItself) {
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openPath(folder.write("A.SON", write(largerSong())));
    viewer.form.arrangementList.click(3);
    viewer.form.slotList.click(4);
    ASSERT_EQ(viewer.form.eventList.listCount(), 3);
    viewer.form.nextPageButton.click();
    viewer.form.nextPageButton.click();
    const std::string b = folder.write("B.SON", write(smallerSong()));
    viewer.form.openPath(b);
    ASSERT_TRUE(viewer.refusals.empty());
    expectSameAsFresh(viewer, b, "B after A");
    EXPECT_EQ(viewer.tables().trackName[17], "");
    EXPECT_EQ(viewer.tables().slotTrack[1][1], 0);  // no match: the start-up track, not A's
}

// Many songs, good and damaged, loaded in a random order on one form: after each load the form
// equals a fresh start that loaded the same file; a refused file changes nothing at all.
TEST(LoadsInARow, EveryLoadEqualsAFreshStartAndARefusalChangesNothing) {
    std::mt19937 rng(20261213);
    test::TempFolder folder;
    test::Viewer viewer;
    for (int round = 0; round < 40; ++round) {
        const std::string name = "S" + std::to_string(round) + ".SON";
        const std::string what = "round " + std::to_string(round);
        if (rng() % 3 == 0) {
            const OpenSong* song = viewer.form.song();
            const test::FormState shown = test::formState(viewer.form);
            viewer.form.openPath(folder.write(name, damaged(rng)));
            ASSERT_EQ(viewer.refusals.size(), 1U) << what;
            viewer.refusals.clear();
            EXPECT_EQ(viewer.form.song(), song) << what;
            EXPECT_EQ(shown, test::formState(viewer.form)) << what;
        } else {
            const std::string path = folder.write(name, write(randomSong(rng)));
            viewer.form.openPath(path);
            ASSERT_TRUE(viewer.refusals.empty()) << what << ": " << viewer.refusals.front().message();
            expectSameAsFresh(viewer, path, what);
        }
        // What a user does between loads must not show after the next one.
        if (rng() % 2 == 0 && viewer.form.slotList.listCount() > 0) {
            viewer.form.slotList.click(static_cast<int>(rng() % 16));
        }
        if (rng() % 2 == 0) viewer.form.nextPageButton.click();
    }
}

}  // namespace
}  // namespace son
