/*
 * Lays out the piano roll as a Scene of pixel boxes and lines built from a Content of shown
 * tracks, and maps points of that scene back to ticks, pitches and notes. extentOf finds the
 * bar-aligned tick span and the pitch rows, so layOutRoll, fittedZoom and openingZoom all work
 * from the same range. layOutRoll fills the keys, the bar and beat lines, the legend and one
 * NoteBox per note in content order, which is also the drawing order the hit tests search
 * backwards. Note colours take an HSL round trip, so a slot keeps its hue while velocity sets the
 * lightness.
 */
#include "views/piano_roll.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "song/musical_time.h"
#include "text/drum_names.h"

namespace son::roll {
namespace {

// Sixteen hues, one per slot; slotColour picks among them by slot - 1 and wraps past 16.
constexpr std::array<Colour, 16> slotColours{{{31, 119, 180},
                                              {255, 127, 14},
                                              {44, 160, 44},
                                              {214, 39, 40},
                                              {148, 103, 189},
                                              {140, 86, 75},
                                              {227, 119, 194},
                                              {127, 127, 127},
                                              {188, 189, 34},
                                              {23, 190, 207},
                                              {57, 59, 121},
                                              {173, 73, 74},
                                              {99, 121, 57},
                                              {140, 109, 49},
                                              {123, 65, 115},
                                              {82, 84, 163}}};

// Rows added above the highest and below the lowest played pitch; with no played notes the rows
// run from emptyLowest to an octave above it, 60..72.
constexpr int rowsAround = 2;
constexpr int emptyLowest = 60;  // C3, as the event list names note 60
constexpr int octave = 12;
constexpr int loudest = 127;

// The ticks and the note numbers a content spans, and whether notes lie out of range.
struct Extent {
    std::int32_t origin = grid::barOneTick;
    std::int32_t end = grid::barOneTick + grid::ticksPerBar;  // a bar line
    int lowest = emptyLowest;
    int highest = emptyLowest + octave;
    bool above = false;
    bool below = false;
};

// Scans the shown tracks twice: first for their pointers and the latest event end (never before
// content.until), then for each note's end and the pitch its part plays. A note outside its part's
// range only sets the above or below flag and moves neither lowest nor highest.
Extent extentOf(const Content& content) {
    std::vector<const TrackNotes*> tracks;
    std::int32_t last = content.until;
    // Sentinels: highest stays -1 only when no note has a played pitch, and then the default
    // 60..72 range is kept.
    int lowest = 255, highest = -1;
    for (const ShownTrack& shown : content.tracks) {
        tracks.push_back(shown.notes.get());
        if (shown.notes->hasEvents) last = std::max(last, shown.notes->lastTicks);
    }
    Extent extent;
    for (const ShownTrack& shown : content.tracks) {
        for (const Note& note : shown.notes->notes) {
            last = std::max(last, note.end);
            const std::optional<int> played = shown.part.pitchOf(note.pitch);
            const Part::Range range = shown.part.rangeOf(note.pitch);
            extent.above = extent.above || range == Part::Range::above;
            extent.below = extent.below || range == Part::Range::below;
            if (!played) continue;
            lowest = std::min(lowest, *played);
            highest = std::max(highest, *played);
        }
    }
    extent.origin = timeOrigin(tracks);
    // Whole bars, up to the bar line at or after the last event or note end.
    const std::int64_t bars = std::max<std::int64_t>(1, floorDiv(last - extent.origin + grid::ticksPerBar - 1, grid::ticksPerBar));
    extent.end = static_cast<std::int32_t>(extent.origin + bars * grid::ticksPerBar);
    // Padded by rowsAround and clamped to 0..127: played pitches 1 and 126 give rows 0..127.
    if (highest >= 0) {
        extent.lowest = std::max(0, lowest - rowsAround);
        extent.highest = std::min(127, highest + rowsAround);
    }
    return extent;
}

// Pitch classes 1, 3, 6, 8 and 10 are C#, D#, F#, G# and A#; the rows layOutRoll passes in lie in
// 0..127, so the remainder is never negative.
bool isBlackKey(int pitch) {
    const int letter = pitch % octave;
    return letter == 1 || letter == 3 || letter == 6 || letter == 8 || letter == 10;
}

// The lightness of a note's colour, from the softest to the loudest.
constexpr double softestLightness = 0.88;
constexpr double loudestLightness = 0.22;

struct Hsl {
    double hue = 0, saturation = 0, lightness = 0;  // hue in turns, 0..1
};

// RGB to HSL: lightness is the mean of the largest and smallest part, saturation is their span
// over 1 - |2L - 1|, and the largest part chooses the sixth of the circle the hue lies in. A grey
// (span 0) keeps hue and saturation at 0.
Hsl hslOf(Colour c) {
    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl hsl{0, 0, (high + low) / 2};
    const double span = high - low;
    if (span == 0) return hsl;
    hsl.saturation = span / (1 - std::abs(2 * hsl.lightness - 1));
    // The red case wraps with fmod, so a hue just below red stays within 0..6 sixths instead of
    // going negative.
    const double sixths = high == r ? std::fmod((g - b) / span + 6, 6) : high == g ? (b - r) / span + 2 : (r - g) / span + 4;
    hsl.hue = sixths / 6;
    return hsl;
}

// The inverse: k counts twelfths of the circle, shifted by 0, 8 and 4 for red, green and blue.
// Each part is the lightness minus half the chroma times a clamped triangle wave, then rounded
// into 0..255.
Colour colourOf(Hsl hsl) {
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const auto channel = [&](double shift) {
        const double k = std::fmod(shift + hsl.hue * 12, 12);
        const double v = hsl.lightness - chroma / 2 * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {channel(0), channel(8), channel(4)};
}

// A note of a slot out of focus: most of the way to the background.
Colour paledColour(Colour c) {
    // Mixes three parts of lightPaint's background with one part of the colour in integer
    // arithmetic: a red of 31 becomes (31 + 3 × 255) / 4 = 199.
    const auto mix = [](std::uint8_t v, std::uint8_t to) { return static_cast<std::uint8_t>((v + 3 * to) / 4); };
    return {mix(c.red, lightPaint.background.red), mix(c.green, lightPaint.background.green), mix(c.blue, lightPaint.background.blue)};
}

}  // namespace

// Keeps the colour's hue and saturation and replaces only its lightness, after clamping velocity
// to 0..127: velocity 64 gives 0.88 - 0.66 × 64 / 127 ≈ 0.55.
Colour shaded(Colour colour, int velocity) {
    Hsl hsl = hslOf(colour);
    const double loudness = static_cast<double>(std::clamp(velocity, 0, loudest)) / loudest;
    hsl.lightness = softestLightness + (loudestLightness - softestLightness) * loudness;
    return colourOf(hsl);
}

std::vector<PartKey> partsOf(const Content& content) {
    std::vector<PartKey> parts;
    parts.reserve(content.tracks.size());
    for (const ShownTrack& shown : content.tracks) parts.push_back({shown.slot, shown.part});
    return parts;
}

bool drumsOnly(const Content& content) {
    // A part with no channel counts as not on drums, and an empty content is not drums-only, so it
    // keeps the narrow keyboard.
    const auto onDrums = [](const ShownTrack& shown) { return shown.part.channel && isDrumChannel(*shown.part.channel); };
    return !content.tracks.empty() && std::all_of(content.tracks.begin(), content.tracks.end(), onDrums);
}

double keyboardWidthOf(const Content& content) { return drumsOnly(content) ? drumKeyboardWidth : keyboardWidth; }

// Slot 0 (a track shown for itself) and slot 1 both take the first colour; slot 17 wraps to the
// first as well.
Colour slotColour(int slot) { return slotColours[static_cast<std::size_t>(std::max(0, slot - 1) % 16)]; }

Content trackContent(const SongTables& tables, const Part& part, int slot) {
    // A single ShownTrack with entry 0 and focus 0, so nothing is paled.
    return {{{slot, unpadded(tables.trackName[part.track]), std::make_shared<const TrackNotes>(trackNotes(tables, part.track)), part}}};
}

Content patternContent(const SongTables& tables, int entry, Playing playing, int focus) {
    Content content;
    content.focus = focus;
    for (SlotNotes& slot : patternNotes(tables, entry)) {
        // The track number is read here, before the notes pointer is moved into the ShownTrack.
        const int track = slot.notes->track;
        content.tracks.push_back(
            {slot.slot, unpadded(tables.trackName[track]), std::move(slot.notes), slotPart(tables, entry, slot.slot, playing)});
    }
    return content;
}

Zoom boundedZoom(Zoom zoom) {
    return {std::clamp(zoom.beatWidth, smallest.beatWidth, largest.beatWidth),
            std::clamp(zoom.keyHeight, smallest.keyHeight, largest.keyHeight)};
}

// Ticks per beat scale to beatWidth pixels: a tick one beat past the origin lies exactly one
// beatWidth right of the keyboard.
double xOfTick(const Scene& scene, std::int32_t tick) {
    return scene.keyboard + (tick - scene.origin) * scene.zoom.beatWidth / grid::ticksPerBeat;
}

// The inverse of xOfTick, floored, so any x within a tick's pixel span gives that tick; an x left
// of the keyboard gives a tick before the origin.
std::int32_t tickOfX(const Scene& scene, double x) {
    return scene.origin + static_cast<std::int32_t>(std::floor((x - scene.keyboard) * grid::ticksPerBeat / scene.zoom.beatWidth));
}

double yOfPitch(const Scene& scene, int pitch) {
    // The highest row sits just under the ruler, or one row lower when a band takes the top row.
    const int rowsOver = scene.highest - pitch + (scene.bandAbove ? 1 : 0);
    return rulerHeight + rowsOver * scene.zoom.keyHeight;
}

Scene layOutRoll(const Content& content, Zoom zoom) {
    const Extent extent = extentOf(content);
    Scene scene;
    scene.zoom = zoom;
    scene.origin = extent.origin;
    scene.lowest = extent.lowest;
    scene.highest = extent.highest;
    scene.bandAbove = extent.above;
    scene.keyboard = keyboardWidthOf(content);
    const bool drums = drumsOnly(content);
    // The width ends at the closing bar line, so the picture holds whole bars.
    scene.width = xOfTick(scene, extent.end);
    // The height reaches the top of the row under the lowest, or under the band below: with
    // highest 74, lowest 58, no bands and keyHeight 8 it is 16 + (74 - 57) × 8 = 152. The velocity
    // lane is not included; its boxes measure from the lane's own top.
    scene.height = yOfPitch(scene, extent.lowest - (extent.below ? 2 : 1));
    const double bandWidth = scene.width - scene.keyboard;
    if (extent.above) scene.bands.push_back({scene.keyboard, yOfPitch(scene, extent.highest + 1), bandWidth, zoom.keyHeight});
    if (extent.below) scene.bands.push_back({scene.keyboard, yOfPitch(scene, extent.lowest - 1), bandWidth, zoom.keyHeight});
    for (int pitch = extent.highest; pitch >= extent.lowest; --pitch) {
        // A drum roll names every key; otherwise only each C (pitch % 12 == 0) is named, unless
        // rows reach namedKeyHeight.
        const bool named = drums || pitch % octave == 0 || zoom.keyHeight >= namedKeyHeight;
        const std::string name(drums ? drumName(pitch) : shortNoteName(pitch));
        scene.keys.push_back({pitch, yOfPitch(scene, pitch), isBlackKey(pitch), named ? name : std::string()});
    }
    const bool numbered = zoom.beatWidth >= numberedBeatWidth;
    // Steps one beat at a time up to and including the end, so the closing bar line is drawn too;
    // bars are found by their distance from the origin.
    for (std::int32_t tick = extent.origin; tick <= extent.end; tick += grid::ticksPerBeat) {
        const MusicalPos at = musicalPos(tick);
        if ((tick - extent.origin) % grid::ticksPerBar == 0) {
            scene.bars.push_back({xOfTick(scene, tick), at.bar});
            // A bar line takes the beat's place, so no beat line or beat number is added there.
            continue;
        }
        scene.beats.push_back(xOfTick(scene, tick));
        if (numbered) scene.beatNumbers.push_back({xOfTick(scene, tick), std::to_string(at.bar) + "." + std::to_string(at.beat)});
    }
    std::size_t noteCount = 0;
    for (const ShownTrack& shown : content.tracks) noteCount += shown.notes->notes.size();
    // Notes keep content order, which is also the order the hit tests walk backwards.
    scene.notes.reserve(noteCount);
    for (const ShownTrack& shown : content.tracks) {
        const Colour colour = slotColour(shown.slot);
        // A focus of 0 pales nothing; otherwise every slot but the focus is paled, while its
        // legend colour stays unpaled.
        const bool paled = content.focus != 0 && shown.slot != content.focus;
        // A slot's track that plays in several entries of the song is named once.
        const auto named = [&shown](const LegendEntry& e) { return e.slot == shown.slot && e.track == shown.notes->track; };
        if (std::none_of(scene.legend.begin(), scene.legend.end(), named)) scene.legend.push_back({colour, shown.slot, shown.notes->track, shown.name});
        for (const Note& note : shown.notes->notes) {
            const double x = xOfTick(scene, note.start);
            const Part::Range range = shown.part.rangeOf(note.pitch);
            const bool out = range != Part::Range::within;
            // Out of range: in the band over the highest row or under the lowest.
            const int row = range == Part::Range::above   ? extent.highest + 1
                            : range == Part::Range::below ? extent.lowest - 1
                                                          : *shown.part.pitchOf(note.pitch);
            // A box is at least one pixel wide, so a note of zero length still shows and can be
            // hit.
            const Box box{x, yOfPitch(scene, row), std::max(1.0, xOfTick(scene, note.end) - x), zoom.keyHeight};
            // The velocity as the part plays it sets both the shade and the lane bar.
            const int velocity = shown.part.velocityOf(note.velocity);
            const Colour fill = shaded(colour, velocity);
            const double tall = velocityLaneHeight * std::clamp(velocity, 0, loudest) / loudest;
            // The bar stands on the lane's bottom: y is the lane height minus the bar's height,
            // and it is no wider than the note or velocityBarWidth.
            const Box bar{x, velocityLaneHeight - tall, std::min(box.width, velocityBarWidth), tall};
            scene.notes.push_back({box, bar, paled ? paledColour(fill) : fill, note.open(), out, paled, shown.slot,
                                   shown.notes->track, note.noteEvent, note.offEvent, shown.entry});
        }
    }
    return scene;
}

const NoteBox* noteAt(const Scene& scene, double x, double y) {
    // Searches from the last note added, the one drawn on top; boxes are half-open, so a shared
    // edge belongs to the note to its right or below it.
    const auto hit = std::find_if(scene.notes.rbegin(), scene.notes.rend(), [x, y](const NoteBox& note) {
        const Box& b = note.box;
        return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
    });
    return hit == scene.notes.rend() ? nullptr : &*hit;
}

const NoteBox* noteAtLane(const Scene& scene, double x) {
    const auto hit = std::find_if(scene.notes.rbegin(), scene.notes.rend(), [x](const NoteBox& note) {
        // A bar narrower than a pixel is still hit over one whole pixel.
        return x >= note.velocity.x && x < note.velocity.x + std::max(note.velocity.width, 1.0);
    });
    return hit == scene.notes.rend() ? nullptr : &*hit;
}

Zoom fittedZoom(const Content& content, double width, double height) {
    const Extent extent = extentOf(content);
    // Beats and key rows to fit, band rows counted: for an extent of 8 beats, an 844-pixel view
    // with the 44-pixel keyboard gives 800 / 8 = 100 pixels a beat.
    const double beats = static_cast<double>(extent.end - extent.origin) / grid::ticksPerBeat;
    const double keys = extent.highest - extent.lowest + 1 + (extent.above ? 1 : 0) + (extent.below ? 1 : 0);
    return boundedZoom({(width - keyboardWidthOf(content)) / beats, (height - rulerHeight) / keys});
}

Zoom openingZoom(const Content& content, double width, double height) {
    const Zoom fitted = fittedZoom(content, width, height);
    // Narrows the fitted zoom to 12..120 pixels a beat and 3..12 a key row: a fitted 100 stays
    // 100, while a fitted 400 opens at 120.
    return {std::clamp(fitted.beatWidth, leastOpening.beatWidth, mostOpening.beatWidth),
            std::clamp(fitted.keyHeight, leastOpening.keyHeight, mostOpening.keyHeight)};
}

}  // namespace son::roll
