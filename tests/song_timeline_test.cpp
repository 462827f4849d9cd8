// The whole song along its arrangement: each case a song of two patterns built here, its entries
// placed as the case says, checked on the notes Play takes, on the MIDI file as midicsv reads it,
// and on where the song ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "test_support/midi_rows.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

constexpr std::int32_t bar(int n) { return barOne + (n - 1) * grid::ticksPerBar; }
constexpr std::int32_t beat = grid::ticksPerBeat;
constexpr std::int32_t eighth = beat / 2;

// A note as it sounds: its song ticks and its number.
struct Sounded {
    std::int32_t start = 0;
    std::int32_t end = 0;
    int pitch = 0;
    friend bool operator==(const Sounded&, const Sounded&) = default;
    friend bool operator<(const Sounded& a, const Sounded& b) {
        return std::tie(a.start, a.pitch, a.end) < std::tie(b.start, b.pitch, b.end);
    }
};

void PrintTo(const Sounded& n, std::ostream* os) { *os << "{" << n.start << ", " << n.end << ", " << n.pitch << "}"; }

std::vector<Event> notesOf(const std::vector<Sounded>& notes) {
    std::vector<Event> events;
    for (const Sounded& n : notes) {
        events.push_back(note(n.start, static_cast<std::uint8_t>(n.pitch)));
        events.push_back(noteOff(n.end, static_cast<std::uint8_t>(n.pitch)));
    }
    events.push_back(endMarker());
    return events;
}

// Pattern 1: a pickup a beat before bar 1, a note held two bars, one in bar 2 and one in bar 4.
const std::vector<Sounded> patternOne = {
    {bar(1) - beat, bar(1) - beat + eighth, 59}, {bar(1), bar(3), 60}, {bar(2), bar(2) + eighth, 62}, {bar(4), bar(4) + eighth, 64}};
// Pattern 2: a note in bar 1 and one in bar 2.
const std::vector<Sounded> patternTwo = {{bar(1), bar(1) + eighth, 72}, {bar(2), bar(2) + eighth, 74}};

struct TimelineCase {
    const char* name;
    std::vector<EntryFields> entries;
    std::vector<Sounded> sounded;  // in song ticks
    std::vector<std::int32_t> markers;
    std::int32_t end = 0;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

// A pattern's notes as an entry at bar `at` plays them.
Sounded moved(Sounded n, int at) { return {n.start + bar(at) - bar(1), n.end + bar(at) - bar(1), n.pitch}; }

const TimelineCase timelineCases[] = {
    {"TwoEntriesBackToBack",
     {{.pattern = 1}, {.pattern = 2, .start = bar(5)}},
     {patternOne[1], patternOne[2], patternOne[3], moved(patternTwo[0], 5), moved(patternTwo[1], 5)},
     {bar(1), bar(5)},
     bar(6) + eighth + 1},
    {"APickupPlaysBeforeItsEntry",
     {{.pattern = 2}, {.pattern = 1, .start = bar(3), .upbeat = bar(1) - beat}},
     {patternTwo[0], patternTwo[1], moved(patternOne[0], 3), moved(patternOne[1], 3), moved(patternOne[2], 3), moved(patternOne[3], 3)},
     {bar(1), bar(3)},
     bar(6) + eighth + 1},
    {"AnUpbeatAfterBarOneSkipsTheStart",
     {{.pattern = 1, .upbeat = bar(2)}},
     {patternOne[2], patternOne[3]},
     {bar(1)},
     bar(4) + eighth + 1},
    {"APatternLongerThanItsEntryIsCutWithItsNotes",
     {{.pattern = 1}, {.pattern = 2, .start = bar(2)}},
     {{bar(1), bar(2), 60}, moved(patternTwo[0], 2), moved(patternTwo[1], 2)},
     {bar(1), bar(2)},
     bar(3) + eighth + 1},
    {"AGapBetweenEntriesStaysSilent",
     {{.pattern = 2}, {.pattern = 2, .start = bar(9)}},
     {patternTwo[0], patternTwo[1], moved(patternTwo[0], 9), moved(patternTwo[1], 9)},
     {bar(1), bar(9)},
     bar(10) + eighth + 1},
    {"TwoEntriesAtOneStartSoundTogether",
     {{.pattern = 1}, {.pattern = 2}},
     {patternOne[1], patternTwo[0], patternOne[2], patternTwo[1], patternOne[3]},
     {bar(1), bar(1)},
     bar(4) + eighth + 1},
    {"EntriesOutOfListOrderPlayInTimeOrder",
     {{.pattern = 2, .start = bar(5)}, {.pattern = 1}},
     {patternOne[1], patternOne[2], patternOne[3], moved(patternTwo[0], 5), moved(patternTwo[1], 5)},
     {bar(1), bar(5)},
     bar(6) + eighth + 1},
    {"Pattern100AtTheEndEndsTheSong",
     {{.pattern = 1}, {.pattern = 100, .start = bar(3)}},
     {patternOne[1], patternOne[2]},
     {bar(1)},
     bar(3)},
    {"Pattern100InTheMiddleSilencesWhatFollows",
     {{.pattern = 1}, {.pattern = 100, .start = bar(2)}, {.pattern = 2, .start = bar(3)}},
     {{bar(1), bar(2), 60}},
     {bar(1)},
     bar(2)},
    {"Pattern100AfterTheMusicHoldsItsSilence",
     {{.pattern = 2}, {.pattern = 100, .start = bar(5)}},
     {patternTwo[0], patternTwo[1]},
     {bar(1)},
     bar(5)},
    {"ASongWithoutEntriesPlaysNothing", {}, {}, {}, 0},
};

Song twoPatternSong(const std::vector<EntryFields>& entries) {
    Song song = test::smallSong();
    song.arrangement.clear();
    for (const EntryFields& e : entries) song.arrangement.push_back(arrangeEntry(e));
    song.patternNames[2] = "Chorus";
    song.tracks = {LoadedTrack{trackHeader({.name = "One"}), notesOf(patternOne)},
                   LoadedTrack{trackHeader({.name = "Two"}), notesOf(patternTwo)}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.slots[2][0] = loadedTrackOffset(song, 1);
    return song;
}

// The notes of a performance in song ticks, each note-on paired with the next note-off of its
// channel and number; a note-off that ends nothing is counted.
struct Heard {
    std::vector<Sounded> notes;
    int strayOffs = 0;
};

Heard heard(const midi::Performance& played) {
    Heard out;
    std::vector<std::pair<int, Sounded>> open;  // channel, note
    for (const midi::TimedMessage& m : played.messages) {
        const int kind = m.message[0] & 0xF0, channel = m.port * 16 + (m.message[0] & 0x0F);
        const std::int32_t at = played.origin + m.ticks;
        if (kind == 0x90 && m.message[2] > 0) {
            open.push_back({channel, {at, at, m.message[1]}});
        } else if (kind == 0x80 || kind == 0x90) {
            const auto on = std::find_if(open.begin(), open.end(),
                                         [&](const auto& o) { return o.first == channel && o.second.pitch == m.message[1]; });
            if (on == open.end()) {
                ++out.strayOffs;
                continue;
            }
            out.notes.push_back({on->second.start, at, on->second.pitch});
            open.erase(on);
        }
    }
    for (const auto& [channel, n] : open) out.notes.push_back({n.start, -1, n.pitch});
    std::sort(out.notes.begin(), out.notes.end());
    return out;
}

class SongTimelineTest : public testing::TestWithParam<TimelineCase> {
protected:
    void SetUp() override {
        viewer.form.openSong(folder.write("SONG.SON", write(twoPatternSong(GetParam().entries))));
        ASSERT_TRUE(viewer.refusals.empty());
        timeline = songTimeline(viewer.tables(), static_cast<int>(GetParam().entries.size()));
    }
    test::TempFolder folder;
    test::Viewer viewer;
    SongTimeline timeline;
};

TEST_P(SongTimelineTest, PlayHearsEachEntrysNotesInItsSpan) {
    const Heard notes = heard(midi::performSong(viewer.tables(), timeline));
    std::vector<Sounded> expected = GetParam().sounded;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(notes.notes, expected);
    EXPECT_EQ(notes.strayOffs, 0);
    EXPECT_EQ(timeline.end, GetParam().end);
}

// In the file: one marker at each sounding entry's start, the notes, and the conductor's end at
// the song's end.
TEST_P(SongTimelineTest, TheFileMarksEachEntryAndEndsWithTheSong) {
    const midi::MidiFile file = midi::exportSong(viewer.tables(), timeline);
    const test::MidiRows rows = test::readBack(folder.write("song.mid", file.bytes));
    ASSERT_FALSE(rows.empty());
    std::vector<std::int32_t> markers;
    for (const auto& row : test::rowsOfType(rows, "Marker_t")) markers.push_back(std::stoi(row[1]) + barOne);
    EXPECT_EQ(markers, GetParam().markers);
    const auto ons = test::rowsOfType(rows, "Note_on_c");
    EXPECT_EQ(ons.size(), GetParam().sounded.size());
    const auto ends = test::rowsOfType(rows, "End_track");
    ASSERT_FALSE(ends.empty());
    if (GetParam().end > 0) {
        EXPECT_EQ(std::stoi(ends.front()[1]) + barOne, GetParam().end);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrangements, SongTimelineTest, testing::ValuesIn(timelineCases),
                         [](const testing::TestParamInfo<TimelineCase>& info) { return std::string(info.param.name); });

class SongFromEntryTest : public testing::Test {
protected:
    void load(const std::vector<EntryFields>& entries) {
        viewer.form.openSong(folder.write("SONG.SON", write(twoPatternSong(entries))));
        ASSERT_TRUE(viewer.refusals.empty());
        timeline = songTimeline(viewer.tables(), static_cast<int>(entries.size()));
    }
    test::TempFolder folder;
    test::Viewer viewer;
    SongTimeline timeline;
};

// Played from an entry, the song starts at that entry's bar (its pickup included) and goes on to
// the end; the entry that sounds at each tick is the one the arrangement list follows.
TEST_F(SongFromEntryTest, StartsAtTheEntrysBarAndFollowsTheEntries) {
    load({{.pattern = 2}, {.pattern = 1, .start = bar(3), .upbeat = bar(1) - beat}, {.pattern = 2, .start = bar(7)}});
    const SongTimeline later = fromEntry(timeline, 2);
    ASSERT_EQ(later.spans.size(), 2U);
    const midi::Performance played = midi::performSong(viewer.tables(), later);
    EXPECT_EQ(played.origin, bar(2));
    const Heard notes = heard(played);
    ASSERT_FALSE(notes.notes.empty());
    EXPECT_EQ(notes.notes.front(), moved(patternOne[0], 3));
    EXPECT_EQ(notes.notes.back(), moved(patternTwo[1], 7));
    const std::pair<std::int32_t, int> followed[] = {{bar(1), 1}, {bar(3) - beat, 1}, {bar(3), 2}, {bar(6), 2}, {bar(7), 3}, {bar(20), 3}};
    for (const auto& [tick, entry] : followed) EXPECT_EQ(entryAt(timeline, tick), entry) << "at tick " << tick;
}

// Between two ticks, only the notes that start there sound, the song starting at the first.
TEST_F(SongFromEntryTest, BetweenTwoBarsOnlyTheirNotesSound) {
    load({{.pattern = 1}, {.pattern = 2, .start = bar(5)}});
    const midi::Performance played = midi::performSong(viewer.tables(), between(timeline, bar(2), bar(6)));
    EXPECT_EQ(played.origin, bar(2));
    EXPECT_EQ(played.origin + played.end, bar(6));
    const std::vector<Sounded> expected = {patternOne[2], patternOne[3], moved(patternTwo[0], 5)};
    EXPECT_EQ(heard(played).notes, expected);
}

// The form's loop: whole bars from the one that holds either end to the one that holds the
// other, played again and again; played on, the song goes from the chosen row to its end.
TEST_F(SongFromEntryTest, TheLoopTakesWholeBarsAndPlaysThemAgain) {
    load({{.pattern = 1}, {.pattern = 2, .start = bar(5)}});
    viewer.form.loopBars(bar(3) + 100, bar(2) + 5);
    ASSERT_TRUE(viewer.form.state().loop.has_value());
    EXPECT_EQ(viewer.form.state().loop->from, bar(2));
    EXPECT_EQ(viewer.form.state().loop->to, bar(4));
    const std::optional<SongForm::Playable> looped = viewer.form.songPlayable();
    ASSERT_TRUE(looped.has_value());
    EXPECT_TRUE(looped->loops);
    EXPECT_EQ(looped->what, "the song, bars 2 to 3 again and again");
    EXPECT_EQ(looped->performance.origin, bar(2));
    viewer.form.playOn();
    const std::optional<SongForm::Playable> on = viewer.form.songPlayable();
    ASSERT_TRUE(on.has_value());
    EXPECT_FALSE(on->loops);
    EXPECT_EQ(on->what, "the song from Verse");
    viewer.form.loopBars(bar(20), bar(21));
    EXPECT_FALSE(viewer.form.songPlayable().has_value()) << "nothing sounds past the song's end";
}

TEST_F(SongFromEntryTest, FromTheEntryThatEndsTheSongNothingPlays) {
    load({{.pattern = 2}, {.pattern = 100, .start = bar(3)}});
    EXPECT_TRUE(fromEntry(timeline, 2).spans.empty());
    EXPECT_EQ(fromEntry(timeline, 1).spans.size(), 1U);
    EXPECT_EQ(entryAt(songTimeline(viewer.tables(), 0), bar(1)), std::nullopt);
}

}  // namespace
}  // namespace son
