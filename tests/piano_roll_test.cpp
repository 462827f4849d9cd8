// The piano roll's picture: where a note's box, the bar and beat lines and the keys stand for a
// content and a zoom, stated in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "song/musical_time.h"
#include "views/piano_roll.h"

namespace son::roll {
namespace {

constexpr std::int32_t barOne = grid::barOneTick;

std::shared_ptr<const TrackNotes> notesOf(int track, std::vector<Note> notes) {
    TrackNotes found;
    found.track = track;
    found.hasEvents = !notes.empty();
    for (const Note& note : notes) {
        found.firstTicks = found.notes.empty() ? note.start : std::min(found.firstTicks, note.start);
        found.lastTicks = std::max(found.lastTicks, note.end);
        found.notes.push_back(note);
    }
    return std::make_shared<const TrackNotes>(std::move(found));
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
    for (const NoteBox& note : scene.notes) EXPECT_EQ(note.fill, shaded(slotColour(2), twoNotes.tracks[0].notes->notes[&note - scene.notes.data()].velocity));
    for (int a = 1; a <= 16; ++a) {
        for (int b = a + 1; b <= 16; ++b) EXPECT_NE(slotColour(a), slotColour(b)) << a << " " << b;
    }
    ASSERT_EQ(scene.legend.size(), 1U);
    EXPECT_EQ(scene.legend[0].slot, 2);
    EXPECT_EQ(scene.legend[0].name, "Bass");
}

// Beats are numbered bar.beat in the ruler once they are wide enough for it; bar lines keep
// their own numbers.
TEST_F(PianoRollTest, WideBeatsAreNumbered) {
    struct Case {
        double beatWidth;
        std::size_t numbered;
    };
    for (const Case c : {Case{numberedBeatWidth - 1, 0}, Case{numberedBeatWidth, 6}}) {
        const Scene scene = layOutRoll(twoNotes, {c.beatWidth, 8});
        ASSERT_EQ(scene.beatNumbers.size(), c.numbered) << c.beatWidth;
        if (c.numbered == 0) continue;
        EXPECT_EQ(scene.beatNumbers.front().text, "1.2");
        EXPECT_EQ(scene.beatNumbers.front().x, xOfTick(scene, barOne + grid::ticksPerBeat));
        EXPECT_EQ(scene.beatNumbers.back().text, "2.4");
    }
}

// A roll of drum parts only names each key by its drum sound on a wider keyboard, and the notes
// start after it; a roll that also shows another part names notes.
TEST_F(PianoRollTest, DrumPartsNameTheirKeysBySound) {
    Content drums = twoNotes;
    drums.tracks[0].part = Part{.track = 18, .playing = Playing::asPlayed, .channel = 9};
    const Scene scene = layOutRoll(drums, {24, 8});
    EXPECT_EQ(scene.keyboard, drumKeyboardWidth);
    EXPECT_EQ(scene.notes[0].box.x, drumKeyboardWidth);
    const auto named = [&](const Scene& s, int pitch) {
        return std::find_if(s.keys.begin(), s.keys.end(), [pitch](const KeyRow& k) { return k.pitch == pitch; })->name;
    };
    EXPECT_EQ(named(scene, 60), "Hi Bongo");
    EXPECT_EQ(named(scene, 61), "Low Bongo");

    Content mixed = drums;
    mixed.tracks.push_back({3, "Keys", notesOf(19, {{barOne, barOne + 96, 62, 100, 0, 1, 2}}),
                            Part{.track = 19, .playing = Playing::asPlayed, .channel = 0}});
    const Scene both = layOutRoll(mixed, {24, 8});
    EXPECT_EQ(both.keyboard, keyboardWidth);
    EXPECT_EQ(named(both, 60), "C3");
    EXPECT_EQ(named(both, 61), "");
}

// Each note has a bar in the velocity lane at its start, as tall as it is loud; the lane finds
// a note by its bar.
TEST_F(PianoRollTest, TheVelocityLaneHasABarForEachNote) {
    const Scene scene = layOutRoll(twoNotes, {24, 8});
    ASSERT_EQ(scene.notes.size(), 2U);
    const Box& loud = scene.notes[0].velocity;
    const Box& silent = scene.notes[1].velocity;
    EXPECT_EQ(loud, (Box{44, 0, velocityBarWidth, velocityLaneHeight}));  // velocity 127: the lane's height
    EXPECT_EQ(silent.height, 0);
    EXPECT_EQ(silent.x, scene.notes[1].box.x);
    EXPECT_EQ(noteAtLane(scene, 45), &scene.notes[0]);
    EXPECT_EQ(noteAtLane(scene, 44 + velocityBarWidth + 1), nullptr);
}

// Velocities 10 apart differ by a step a person sees in every slot's colour: some part of the
// colour moves by at least 10 of 255; the louder is darker; and the slot's hue stays: its
// strongest and weakest parts stay so, where the slot's colour sets them clearly apart.
TEST(NoteShading, VelocitiesTenApartAreToldApart) {
    const auto parts = [](Colour c) { return std::array<int, 3>{c.red, c.green, c.blue}; };
    const auto clearly = [](std::array<int, 3> sorted) {
        std::sort(sorted.begin(), sorted.end());
        return std::pair(sorted[2] - sorted[1] >= 10, sorted[1] - sorted[0] >= 10);
    };
    for (int slot = 1; slot <= 16; ++slot) {
        const std::array<int, 3> hue = parts(slotColour(slot));
        const auto [strongestApart, weakestApart] = clearly(hue);
        const auto strongest = strongestApart ? std::max_element(hue.begin(), hue.end()) - hue.begin() : -1;
        const auto weakest = weakestApart ? std::min_element(hue.begin(), hue.end()) - hue.begin() : -1;
        for (int v = 0; v + 10 <= 127; ++v) {
            const std::array<int, 3> soft = parts(shaded(slotColour(slot), v)), loud = parts(shaded(slotColour(slot), v + 10));
            int step = 0;
            for (std::size_t k = 0; k < 3; ++k) step = std::max(step, soft[k] - loud[k]);
            EXPECT_GE(step, 10) << "slot " << slot << ", velocity " << v;
            EXPECT_GT(soft[0] + soft[1] + soft[2], loud[0] + loud[1] + loud[2]) << "slot " << slot << ", velocity " << v;
            if (strongest >= 0) {
                EXPECT_EQ(std::max_element(loud.begin(), loud.end()) - loud.begin(), strongest) << "slot " << slot << ", velocity " << v;
            }
            if (weakest >= 0) {
                EXPECT_EQ(std::min_element(loud.begin(), loud.end()) - loud.begin(), weakest) << "slot " << slot << ", velocity " << v;
            }
        }
    }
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
