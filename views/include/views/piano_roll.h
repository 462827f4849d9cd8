// The piano roll: the notes of a track, or of a pattern's slots, as a picture of time left to
// right and pitch bottom to top. The picture is laid out here once, as boxes and lines in
// pixels, and drawn alike by the window and by `sondump roll` as SVG.
//   - Time 0 (the keyboard's right edge) is bar 1, or the bar line of the earliest event before
//     it, as in the MIDI export. A line at each bar, numbered in the ruler, and one at each beat,
//     numbered too (bar.beat) once a beat is wide enough for it.
//   - Pitch: a row for each note number from two below the lowest note to two above the highest
//     (an octave from C3 when there are none), the highest at the top; the keyboard names each
//     C as the event list names notes, and every key once the rows are tall enough for text.
//     Each track's notes stand where its part plays them (music/part.h); a note its part leaves
//     out, above 127 or below 0, lies in a marked band over the highest or under the lowest row,
//     which does not widen the range.
//     A roll of drum parts only (each on a drum channel, channel 10 of a port) names every key by
//     its General MIDI drum sound, on a wider keyboard.
//   - A note is a box from its start to its end on its row, in its slot's hue, lighter the softer
//     it is played (velocities 10 apart differ by a step a person sees); an open note (no NoteOff
//     ends it) fades out towards its end.
//   - Under the notes, a velocity lane: a bar for each note at its start, as tall as it is loud.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/part.h"
#include "music/track_notes.h"
#include "text/field_text.h"
#include "views/colours.h"

namespace son::roll {

using Colour = Rgb;

// The colour of each slot 1..16, told apart at a glance.
[[nodiscard]] Colour slotColour(int slot);

// How large the picture is drawn: the width of a beat and the height of a key's row, in pixels.
struct Zoom {
    double beatWidth = 24;
    double keyHeight = 8;
    friend bool operator==(const Zoom&, const Zoom&) = default;
};
inline constexpr Zoom smallest{2, 3};
inline constexpr Zoom largest{400, 40};
inline constexpr double keyboardWidth = 44;
inline constexpr double drumKeyboardWidth = 120;
// The velocity lane's height, and its bars' widest.
inline constexpr double velocityLaneHeight = 40;
inline constexpr double velocityBarWidth = 4;
// Beats at least this wide are numbered in the ruler.
inline constexpr double numberedBeatWidth = 36;
inline constexpr double rulerHeight = 16;
// Key rows at least this tall name every key, not only the Cs.
inline constexpr double namedKeyHeight = 11;

// The neutral colours of the picture, on a light ground (the SVG's, and the window's on a light
// desktop) or a dark one.
struct Paint {
    Colour background;
    Colour whiteKey;
    Colour blackKey;
    Colour keyText;
    Colour blackKeyText;
    Colour ruler;
    Colour barLine;
    Colour beatLine;
    Colour blackKeyRow;
    Colour outOfRange;
    Colour playCursor;
};
inline constexpr Paint lightPaint{{255, 255, 255}, {250, 250, 250}, {70, 70, 70},    {0, 0, 0},
                                  {255, 255, 255}, {236, 236, 236}, {128, 128, 128}, {222, 222, 222},
                                  {246, 246, 246}, {252, 228, 228}, {220, 0, 0}};
inline constexpr Paint darkPaint{{34, 34, 34},    {84, 84, 84},   {16, 16, 16},    {236, 236, 236},
                                 {236, 236, 236}, {48, 48, 48},   {150, 150, 150}, {56, 56, 56},
                                 {42, 42, 42},    {84, 36, 36},   {255, 96, 96}};
[[nodiscard]] constexpr const Paint& paintOn(Ground ground) { return ground == Ground::dark ? darkPaint : lightPaint; }

// What the roll shows: one slot's track, or every slot of a pattern whose track has events (of
// each entry, in the whole song), each with the track's name (the song's own text) and the part
// that plays it. Slot 0 is a track shown for itself, in slot 1's colour.
struct ShownTrack {
    int slot = 0;
    std::string name;
    // Shared by the slots of a pattern that play one track.
    std::shared_ptr<const TrackNotes> notes;
    Part part{};
    int entry = 0;  // in the whole song, the arrangement entry it sounds in; else 0
};
struct Content {
    std::vector<ShownTrack> tracks;
    // The slot chosen among a pattern's: its notes as they are, the other slots' paled; 0 for
    // none.
    int focus = 0;
    // The tick the roll reaches at the least, past its notes: the whole song's end.
    std::int32_t until = 0;
};

// The parts a content shows, without their notes: while they stay the same, whatever the focus,
// a roll keeps its zoom and place.
struct PartKey {
    int slot = 0;
    Part part;
    friend bool operator==(const PartKey&, const PartKey&) = default;
};
[[nodiscard]] std::vector<PartKey> partsOf(const Content& content);

// A part's track as slot `slot` of a pattern plays it (0: for itself).
[[nodiscard]] Content trackContent(const SongTables& tables, const Part& part, int slot);
// Every slot of arrangement entry 0..99's pattern whose track has events.
[[nodiscard]] Content patternContent(const SongTables& tables, int entry, Playing playing, int focus = 0);

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

struct NoteBox {
    Box box;
    // Its bar in the velocity lane, with y from the lane's top.
    Box velocity;
    Colour fill;  // the slot's colour, mixed with white the softer the note
    bool open = false;
    bool outOfRange = false;  // in a band: its part does not play it
    bool paled = false;       // of a slot other than the content's focus
    int slot = 0;
    int track = 0;
    int noteEvent = 0;
    int offEvent = 0;
    int entry = 0;  // in the whole song, the arrangement entry it sounds in
};

struct KeyRow {
    int pitch = 0;
    double y = 0;
    bool black = false;
    std::string name;  // empty where the row is not named
};

struct BarLine {
    double x = 0;
    int bar = 0;
};

struct BeatNumber {
    double x = 0;
    std::string text;  // "5.2": bar 5, beat 2
};

struct LegendEntry {
    Colour colour;
    int slot = 0;
    int track = 0;
    std::string name;  // the track's name, the song's own bytes
};

struct Scene {
    double width = 0, height = 0;
    double keyboard = keyboardWidth;  // the keyboard's width: the notes start at its right edge
    std::int32_t origin = 0;  // the tick at the keyboard's edge
    int lowest = 0, highest = 0;
    Zoom zoom;
    std::vector<KeyRow> keys;  // the highest first
    std::vector<BarLine> bars;
    std::vector<double> beats;  // the beat lines that are no bar lines
    std::vector<BeatNumber> beatNumbers;
    std::vector<NoteBox> notes;
    std::vector<LegendEntry> legend;
    // The bands of notes out of range, over the highest row and under the lowest, where any lie.
    std::vector<Box> bands;
    bool bandAbove = false;
};

// The note of a chosen event, outlined: its track and its Note's or NoteOff's event number; none
// where track is -1.
struct Mark {
    int track = -1;
    int event = 0;
    [[nodiscard]] bool marks(const NoteBox& note) const {
        return note.track == track && (note.noteEvent == event || note.offEvent == event);
    }
};

[[nodiscard]] Scene layOutRoll(const Content& content, Zoom zoom);

// Whether every part the content shows plays on a drum channel, and the keyboard's width for it.
[[nodiscard]] bool drumsOnly(const Content& content);
[[nodiscard]] double keyboardWidthOf(const Content& content);

// A note's colour at a velocity (0..127): the slot's hue, from light for the softest to dark for
// the loudest.
[[nodiscard]] Colour shaded(Colour colour, int velocity);

// Where a tick and a note number stand in a scene.
[[nodiscard]] double xOfTick(const Scene& scene, std::int32_t tick);
[[nodiscard]] std::int32_t tickOfX(const Scene& scene, double x);
[[nodiscard]] double yOfPitch(const Scene& scene, int pitch);

// The note drawn on top at a point of the picture, if any; the note whose velocity bar is on top
// at an x of the lane.
[[nodiscard]] const NoteBox* noteAt(const Scene& scene, double x, double y);
[[nodiscard]] const NoteBox* noteAtLane(const Scene& scene, double x);

// The zoom that shows every bar and key of the content in a view of this many pixels.
[[nodiscard]] Zoom fittedZoom(const Content& content, double width, double height);
// The zoom a new content opens at: fitted to the view within bounds, so that a short pattern
// spreads out no further than a large beat and key, and a long track keeps a readable beat and
// scrolls.
inline constexpr Zoom leastOpening{12, 3};
inline constexpr Zoom mostOpening{120, 12};
[[nodiscard]] Zoom openingZoom(const Content& content, double width, double height);

// A zoom within the smallest and the largest.
[[nodiscard]] Zoom boundedZoom(Zoom zoom);

}  // namespace son::roll
