// sondump notes and roll: the notes of a track or of a pattern's slots as lines or JSON, and the
// piano roll's picture as SVG.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/field_text.h"
#include "music/song_timeline.h"
#include "views/piano_roll.h"
#include "views/song_roll.h"

namespace son {

// Whether the content holds a note or a stray NoteOff to list or draw.
[[nodiscard]] bool holdsNotes(const roll::Content& content);

// One line a note or stray NoteOff, in time order, each ending in a newline: the position as the
// event list writes it, the length in ticks ("-" for a stray), the note number, its name, the
// velocity and the channel as the event list shows them, then the event numbers ("3-5"), "3 open"
// or "5 stray". With slots, each line starts with "slot N"; in the whole song, with "entry N"
// before that.
[[nodiscard]] std::string noteText(const roll::Content& content, bool withSlots);

// The same as one JSON object: a track's notes and strays, or (for an arrangement entry) those of
// each slot of its pattern.
struct PatternOf {
    int entry = 0;
    int pattern = 0;
};
[[nodiscard]] std::string notesJson(const roll::Content& content, std::optional<PatternOf> pattern);
// The whole song's: where it ends (and the entry that ends it), and each entry that sounds with
// its place in the song and the notes of its slots there, in song ticks.
[[nodiscard]] std::string songNotesJson(const roll::Content& content, const SongTimeline& timeline);

// The largest side of a picture that viewers drawing through cairo (librsvg, GNOME's viewers,
// Inkscape's export) draw at all: a larger roll keeps its coordinates and is shown scaled down to
// it, by its width and height.
inline constexpr double largestSvgSide = 32767;
// The scale the picture of this size is shown at: 1, or less to stay within the largest side.
[[nodiscard]] double shownScale(double width, double height);

// The picture as a standalone SVG document, the legend under it; the song's entries over it.
[[nodiscard]] std::string rollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks = {});
// The same handed over a piece at a time, in order, as it is made.
using SvgSink = std::function<void(std::string_view piece)>;
void writeRollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks, const SvgSink& put);

}  // namespace son
