// The piano roll's picture: where a note's box, the bar and beat lines and the keys stand for a
// content and a zoom, stated in pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "song/musical_time.h"
#include "views/piano_roll.h"

namespace son::roll {
namespace {

constexpr std::int32_t barOne = grid::barOneTick;

TrackNotes notesOf(int track, std::vector<Note> notes) {
    TrackNotes found;
    found.track = track;
    found.hasEvents = !notes.empty();
    for (const Note& note : notes) {
        found.firstTicks = found.notes.empty() ? note.start : std::min(found.firstTicks, note.start);
        found.lastTicks = std::max(found.lastTicks, note.end);
        found.notes.push_back(note);
    }
    return found;
}

class PianoRollTest : public testing::Test {
protected:
    // A loud C3 for an eighth at bar 1, and a silent, open E3 for a beat on bar 2's second beat.
    Content twoNotes{{{2, "Bass", notesOf(18, {{barOne, barOne + 96, 60, 127, 0, 1, 2},
                                               {barOne + 960, barOne + 1152, 64, 0, 0, 3, 0}})}}};
};

TEST_F(PianoRollTest, ANotesBoxStandsAtItsTicksAndPitch) {
    const Scene scene = layOutRoll(twoNotes, {24, 8});
    // Rows from two below the lowest note to two above the highest.
    EXPECT_EQ(scene.lowest, 58);
    EXPECT_EQ(scene.highest, 66);
    ASSERT_EQ(scene.notes.size(), 2U);
    EXPECT_EQ(scene.notes[0].box, (Box{44, 64, 12, 8}));
    EXPECT_EQ(scene.notes[1].box, (Box{164, 32, 24, 8}));
    EXPECT_FALSE(scene.notes[0].open);
    EXPECT_TRUE(scene.notes[1].open);
    EXPECT_EQ(scene.notes[1].noteEvent, 3);
    EXPECT_EQ(scene.notes[1].track, 18);
    // Two whole bars, nine rows under the ruler.
    EXPECT_EQ(scene.width, 236);
    EXPECT_EQ(scene.height, 88);
}

TEST_F(PianoRollTest, ZoomScalesTimeAndPitch) {
    const Scene scene = layOutRoll(twoNotes, {48, 12});
    EXPECT_EQ(scene.notes[1].box, (Box{284, 40, 48, 12}));
    EXPECT_EQ(xOfTick(scene, barOne + 768), 236);
    EXPECT_EQ(yOfPitch(scene, 66), 16);
}

TEST_F(PianoRollTest, BarsAreNumberedAndBeatsLined) {
    const Scene scene = layOutRoll(twoNotes, {24, 8});
    ASSERT_EQ(scene.bars.size(), 3U);
    EXPECT_EQ(scene.bars[0].x, 44);
    EXPECT_EQ(scene.bars[0].bar, 1);
    EXPECT_EQ(scene.bars[2].x, 236);
    EXPECT_EQ(scene.bars[2].bar, 3);
    EXPECT_EQ(scene.beats, (std::vector<double>{68, 92, 116, 164, 188, 212}));
}

// Music before bar 1 moves time 0 to the bar line of its earliest event, as the MIDI export does.
TEST_F(PianoRollTest, EarlierMusicMovesTheOrigin) {
    const Content early{{{1, "Pickup", notesOf(17, {{barOne - 384, barOne, 62, 100, 0, 1, 2}})}}};
    const Scene scene = layOutRoll(early, {24, 8});
    EXPECT_EQ(scene.origin, barOne - 768);
    EXPECT_EQ(scene.bars.front().bar, 0);
    EXPECT_EQ(scene.notes[0].box.x, 44 + 48);  // two beats after bar 0
}

TEST_F(PianoRollTest, TheKeyboardNamesItsKeysAsTheEventListDoes) {
    const auto key = [](const Scene& scene, int pitch) { return scene.keys[static_cast<std::size_t>(scene.highest - pitch)]; };
    const Scene small = layOutRoll(twoNotes, {24, 8});
    EXPECT_EQ(small.keys.front().pitch, 66);
    EXPECT_EQ(key(small, 60).name, "C3");
    EXPECT_EQ(key(small, 61).name, "");
    EXPECT_TRUE(key(small, 61).black);
    EXPECT_FALSE(key(small, 60).black);
    const Scene tall = layOutRoll(twoNotes, {24, namedKeyHeight});
    EXPECT_EQ(key(tall, 61).name, "C#3");
}

// A slot's colour at full velocity, a third of it for a silent note; each slot its own colour.
TEST_F(PianoRollTest, ColourIsTheSlotsShadedByVelocity) {
    const Scene scene = layOutRoll(twoNotes, {24, 8});
    EXPECT_EQ(slotColour(2), (Colour{255, 127, 14}));
    EXPECT_EQ(scene.notes[0].fill, slotColour(2));
    EXPECT_EQ(scene.notes[1].fill, (Colour{255, 212, 175}));
    for (int a = 1; a <= 16; ++a) {
        for (int b = a + 1; b <= 16; ++b) EXPECT_NE(slotColour(a), slotColour(b)) << a << " " << b;
    }
    ASSERT_EQ(scene.legend.size(), 1U);
    EXPECT_EQ(scene.legend[0].slot, 2);
    EXPECT_EQ(scene.legend[0].name, "Bass");
}

TEST_F(PianoRollTest, AnEmptyRollShowsABarAndAnOctaveFromC3) {
    const Scene scene = layOutRoll({}, {24, 8});
    EXPECT_EQ(scene.lowest, 60);
    EXPECT_EQ(scene.highest, 72);
    EXPECT_EQ(scene.width, 44 + 96);
    EXPECT_TRUE(scene.notes.empty());
}

TEST_F(PianoRollTest, ThePointFindsTheNoteOnTop) {
    Content overlapping = twoNotes;
    overlapping.tracks.push_back({5, "Lead", notesOf(21, {{barOne, barOne + 192, 60, 90, 0, 7, 8}})});
    const Scene scene = layOutRoll(overlapping, {24, 8});
    ASSERT_NE(noteAt(scene, 50, 66), nullptr);
    EXPECT_EQ(noteAt(scene, 50, 66)->slot, 5);     // drawn last, on top
    EXPECT_EQ(noteAt(scene, 60, 66)->noteEvent, 7);
    EXPECT_EQ(noteAt(scene, 170, 36)->noteEvent, 3);
    EXPECT_EQ(noteAt(scene, 170, 44), nullptr);   // the row below
    EXPECT_EQ(noteAt(scene, 10, 66), nullptr);    // the keyboard
}

TEST_F(PianoRollTest, FittingShowsEveryBarAndKey) {
    // Eight beats and nine keys in 384 by 144 pixels beside the keyboard and under the ruler.
    EXPECT_EQ(fittedZoom(twoNotes, 44 + 384, 16 + 144), (Zoom{48, 16}));
    EXPECT_EQ(fittedZoom(twoNotes, 1e6, 1e6), largest);
    EXPECT_EQ(fittedZoom(twoNotes, 50, 20), smallest);
}

TEST_F(PianoRollTest, ANewContentOpensFittedWithinReadableBounds) {
    // Eight beats and nine keys beside the keyboard and under the ruler, as above.
    const struct {
        double width, height;
        Zoom opening;
    } cases[] = {
        {44 + 384, 16 + 90, {48, 10}},     // fitted as it is
        {44 + 8000, 16 + 9000, {120, 12}},  // a short pattern in a large view spreads out no further
        {44 + 40, 16 + 9, {12, 3}},         // a small view scrolls at a readable beat and key
    };
    for (const auto& c : cases) EXPECT_EQ(openingZoom(twoNotes, c.width, c.height), c.opening) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace son::roll
