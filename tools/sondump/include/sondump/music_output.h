// sondump notes: the notes of a track, of a pattern's slots or of the whole song, as lines or
// JSON.
#pragma once

#include <optional>
#include <string>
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

}  // namespace son
