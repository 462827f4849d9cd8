// Many songs, good and damaged, loaded in a random order on one form. After each load the tables
// must hold exactly what a model of the load says: what the song writes, and everything else as
// the loads before left it. A refused file changes nothing at all.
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

// What a load of song at path makes of the tables: the model of the load.
void modelLoad(SongTables& m, const Song& song, const std::string& path) {
    m.songPath = path;
    for (std::size_t c = 0; c < 65; ++c) {
        m.chanInstName[c] = padded(song.channels[c].name, 8);
        m.chanInstCode[c] = song.channels[c].code;
    }
    for (std::size_t p = 0; p < 100; ++p) {
        for (std::size_t s = 1; s <= 16; ++s) m.slotPointer[s][p] = static_cast<std::int32_t>(song.slots[p][s - 1]);
    }
    const auto setTrack = [&](int t, std::int32_t offset, const Header& header, const std::vector<Event>& events) {
        m.trackOffset[t] = offset;
        for (int b = 1; b <= 44; ++b) m.trackHeader[b][t] = header[static_cast<std::size_t>(b - 1)];
        m.trackName[t] = std::string(header.begin() + 22, header.begin() + 30);
        for (std::size_t e = 0; e < events.size(); ++e) {
            for (int b = 1; b <= 6; ++b) m.trackEvent[b][e + 1][t] = events[e][static_cast<std::size_t>(b - 1)];
        }
    };
    for (int i = 0; i < 17; ++i) {
        const auto& r = song.fixed[static_cast<std::size_t>(i)];
        setTrack(i, 7488 + 50 * i, r.header, {r.event});
    }
    for (std::size_t n = 0; n < song.arrangement.size(); ++n) {
        for (int f = 1; f <= 24; ++f) m.arrange[f][n + 1] = song.arrangement[n][static_cast<std::size_t>(f - 1)];
    }
    for (std::size_t p = 0; p < 100; ++p) m.patternName[p] = padded(song.patternNames[p], 8);
    for (std::size_t k = 0; k < 16; ++k) m.textBlock[k + 1] = padded(song.textBlocks[k], 64);
    for (std::size_t k = 0; k < song.tracks.size(); ++k) {
        setTrack(17 + static_cast<int>(k), static_cast<std::int32_t>(loadedTrackOffset(song, k)), song.tracks[k].header,
                 song.tracks[k].events);
    }
    m.trackCount = static_cast<std::int16_t>(17 + song.tracks.size());
    for (int p = 0; p < 100; ++p) {
        for (int s = 1; s <= 16; ++s) {
            for (int k = 0; k <= m.trackCount; ++k) {
                if (m.trackOffset[k] == m.slotPointer[s][p]) m.slotTrack[s][p] = static_cast<std::int16_t>(k);
            }
        }
    }
    // The load ends by drawing the pattern view of the entry it selects, which sets its flags.
    const int entry = song.arrangement.empty() ? 0 : 1;
    const int bitsOf[17][2] = {{0, 0},  {12, 0}, {12, 1}, {12, 2}, {12, 3}, {12, 4}, {12, 5}, {12, 6}, {7, 0},
                               {11, 0}, {11, 1}, {11, 2}, {11, 3}, {11, 4}, {11, 5}, {11, 6}, {7, 1}};
    for (int s = 1; s <= 16; ++s) m.slotFlag[s][entry] = (m.arrange[bitsOf[s][0]][entry] >> bitsOf[s][1]) & 1;
}

TEST(LoadsInARow, EachLoadWritesWhatItReadsAndARefusalNothing) {
    std::mt19937 rng(20261213);
    test::TempFolder folder;
    test::Viewer viewer;
    auto model = makeSongTables();
    for (int round = 0; round < 40; ++round) {
        const std::string name = "S" + std::to_string(round) + ".SON";
        if (rng() % 3 == 0) {
            const test::FormState shown = test::formState(viewer.form);
            viewer.form.openPath(folder.write(name, damaged(rng)));
            ASSERT_EQ(viewer.refusals.size(), 1U) << "round " << round;
            viewer.refusals.clear();
            EXPECT_EQ(shown, test::formState(viewer.form)) << "round " << round;
        } else {
            const Song song = randomSong(rng);
            const std::string path = folder.write(name, write(song));
            viewer.form.openPath(path);
            ASSERT_TRUE(viewer.refusals.empty()) << "round " << round << ": " << viewer.refusals.front().message();
            modelLoad(*model, song, path);
            EXPECT_EQ(viewer.form.arrangementList.listCount(), static_cast<int>(song.arrangement.size()) + 1);
        }
        ASSERT_TRUE(*model == *viewer.tables) << "round " << round;
        if (rng() % 2 == 0 && viewer.form.slotList.listCount() > 0) {
            viewer.form.slotList.setListIndex(static_cast<int>(rng() % 16));  // a slot click moves curTrack
            model->curTrack = viewer.tables->curTrack;
        }
    }
}

}  // namespace
}  // namespace son
