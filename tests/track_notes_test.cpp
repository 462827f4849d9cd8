// The notes of a track and of a pattern: Note events paired with the NoteOffs that end them, in
// songs written field by field and loaded as the viewer loads them.
#include <gtest/gtest.h>

#include "music/track_notes.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// Case times read as offsets from bar 1.
constexpr int b = barOne;
// Loaded tracks are numbered after the fixed ones, so the song's only loaded track has this
// number.
constexpr int firstLoadedTrack = layout::fixedTrackCount;

// One pairing case: the events of a loaded track, and the notes and stray NoteOffs that pairing
// must find there.
struct PairingCase {
    const char* name;
    std::vector<Event> events;  // the end marker follows
    std::vector<Note> notes;
    std::vector<StrayNoteOff> strays;
};

// gtest finds this PrintTo by name to show a failing parameter; the case name alone keeps the
// output short.
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class NotePairingTest : public testing::TestWithParam<PairingCase> {};

TEST_P(NotePairingTest, PairsNotesWithTheirNoteOffs) {
    const PairingCase& c = GetParam();
    Song song = test::smallSong();
    // The end marker is added here, so cases list only their own events.
    LoadedTrack track{trackHeader({.name = "Tune"}), c.events};
    track.events.push_back(endMarker());
    song.tracks = {track};
    test::TempFolder folder;
    test::Viewer viewer;
    // The song goes through a real file and the form's own open, so the tables are the ones the
    // viewer builds.
    viewer.form.openPath(folder.write("NOTES.SON", write(song)));
    // A refusal would leave no song whose tables could be read.
    ASSERT_TRUE(viewer.refusals.empty());
    // The test's track is the first loaded one, so it gets firstLoadedTrack as its number.
    const TrackNotes found = trackNotes(viewer.tables(), firstLoadedTrack);
    EXPECT_EQ(found.notes, c.notes);
    EXPECT_EQ(found.strays, c.strays);
}

// Note{start, end, pitch, velocity (byte 5 halved), channel byte, Note event, NoteOff event}.
INSTANTIATE_TEST_SUITE_P(
    Tracks, NotePairingTest,
    testing::Values(
        PairingCase{"NoteThenNoteOff", {note(b, 60, 200), noteOff(b + 96, 60)}, {{b, b + 96, 60, 100, 0, 1, 2}}, {}},
        PairingCase{"OverlappingNotesOfOnePitchEndInTurn",
                    {note(b, 60, 200), note(b + 48, 60, 120), noteOff(b + 96, 60), noteOff(b + 144, 60)},
                    {{b, b + 96, 60, 100, 0, 1, 3}, {b + 48, b + 144, 60, 60, 0, 2, 4}},
                    {}},
        PairingCase{"InterleavedPitches",
                    {note(b, 60), note(b + 10, 64), noteOff(b + 20, 64), noteOff(b + 30, 60)},
                    {{b, b + 30, 60, 100, 0, 1, 4}, {b + 10, b + 20, 64, 100, 0, 2, 3}},
                    {}},
        PairingCase{"ANoteOffBeforeAnyNoteIsAStray",
                    {noteOff(b, 60, 100), note(b + 48, 60), noteOff(b + 96, 60)},
                    {{b + 48, b + 96, 60, 100, 0, 2, 3}},
                    {{b, 60, 50, 0, 1}}},
        PairingCase{"ANoteWithoutNoteOffEndsAtTheLastEvent",
                    {note(b, 60), control(b + 192, 7, 200)},
                    {{b, b + 192, 60, 100, 0, 1, 0}},
                    {}},
        PairingCase{"AnOpenNoteThatIsTheLastEventLastsATick", {note(b + 192, 60)}, {{b + 192, b + 193, 60, 100, 0, 1, 0}}, {}},
        PairingCase{"ANoteOffOfAnotherChannelByteEndsNothing",
                    {note(b, 60, 200, 0), noteOff(b + 48, 60, 128, 1), noteOff(b + 96, 60, 128, 0)},
                    {{b, b + 96, 60, 100, 0, 1, 3}},
                    {{b + 48, 60, 64, 1, 2}}},
        PairingCase{"ANoteOffOfAnotherPitchEndsNothing",
                    {note(b, 60), noteOff(b + 48, 61)},
                    {{b, b + 48, 60, 100, 0, 1, 0}},
                    {{b + 48, 61, 64, 0, 2}}},
        PairingCase{"TimeOrderNotStoredOrder", {noteOff(b + 96, 60), note(b, 60)}, {{b, b + 96, 60, 100, 0, 2, 1}}, {}},
        PairingCase{"NoNotes", {control(b, 7, 200)}, {}, {}}),
    [](const testing::TestParamInfo<PairingCase>& info) { return std::string(info.param.name); });

class PatternNotesTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        // Early holds a note before bar 1 and its NoteOff; Empty holds only its end marker; Late
        // holds a note with no NoteOff.
        song.tracks = {LoadedTrack{trackHeader({.name = "Early"}), {note(tickOf(-1, 3), 40), noteOff(tickOf(1), 40), endMarker()}},
                       LoadedTrack{trackHeader({.name = "Empty"}), {endMarker()}},
                       LoadedTrack{trackHeader({.name = "Late"}), {note(tickOf(2), 50), endMarker()}}};
        // Slot indices here count from 0 and come back counted from 1: indices 1, 6 and 8 are
        // reported as slots 2, 7 and 9. Index 4 holds Empty and is left out, and indices 1 and 8
        // both play Early.
        song.slots[1][1] = loadedTrackOffset(song, 0);
        song.slots[1][4] = loadedTrackOffset(song, 1);
        song.slots[1][6] = loadedTrackOffset(song, 2);
        song.slots[1][8] = loadedTrackOffset(song, 0);
        // The fixture's Viewer and TempFolder are members, so the loaded song stays open for each
        // test.
        viewer.form.openPath(folder.write("PATTERN.SON", write(song)));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    test::TempFolder folder;
    test::Viewer viewer;
};

// Slots whose tracks hold events, each with its track; an empty track's slot is left out. Two
// slots that play one track share its notes, paired once.
TEST_F(PatternNotesTest, NamesEachSlotWithEventsAndItsTrack) {
    const std::vector<SlotNotes> slots = patternNotes(viewer.tables(), 1);
    std::vector<std::pair<int, int>> found;
    // Each slot paired with its track number, in slot order.
    for (const SlotNotes& s : slots) found.emplace_back(s.slot, s.notes->track);
    const std::vector<std::pair<int, int>> want{{2, firstLoadedTrack}, {7, firstLoadedTrack + 2}, {9, firstLoadedTrack}};
    EXPECT_EQ(found, want);
    // Early's one Note, paired with its NoteOff.
    EXPECT_EQ(slots[0].notes->notes.size(), 1U);
    // Late's open note keeps its own start tick.
    EXPECT_EQ(slots[1].notes->notes.front().start, tickOf(2));
    // The same pointer: the shared track's notes are paired once and handed to both of its slots.
    EXPECT_EQ(slots[2].notes, slots[0].notes);
}

// Time 0 is bar 1, or the bar line of the earliest event before it.
TEST_F(PatternNotesTest, TheOriginIsBarOneOrTheEarlierBarLine) {
    const std::vector<SlotNotes> slots = patternNotes(viewer.tables(), 1);
    // Early's note before bar 1 moves the origin back to that bar line. Late alone starts after
    // bar 1, so the origin stays at barOne.
    EXPECT_EQ(timeOrigin({slots[0].notes.get(), slots[1].notes.get()}), tickOf(-1));
    EXPECT_EQ(timeOrigin({slots[1].notes.get()}), barOne);
    const TrackNotes none = trackNotes(viewer.tables(), firstLoadedTrack + 1);
    // The empty track holds no events besides its end marker, so it moves nothing and the origin
    // stays at barOne.
    EXPECT_FALSE(none.hasEvents);
    EXPECT_EQ(timeOrigin({&none}), barOne);
}

}  // namespace
}  // namespace son
