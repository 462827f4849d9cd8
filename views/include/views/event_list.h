// The events of one track, one row per event, from its first event up to its end marker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "song/song_records.h"
#include "song/song_tables.h"
#include "text/event_row.h"

namespace son {

// The words over the rows' columns: the position (bar, beat, sixteenth), the tick, the event's
// type and the values it holds (a note's name, channel and velocity; another's channel, data and
// value).
inline constexpr std::string_view eventHeading = "Position Tk  Type     Values";

// Rows of the events the song stores for track (0..200): one for a fixed record, up to and
// including the end marker for a loaded track, none for an index the song does not fill.
// NoteOff rows are left out unless showNoteOff. Each row comes with the event number (from 1)
// it shows.
struct ListedEvents {
    std::vector<int> events;
    std::vector<std::string> rows;
};
[[nodiscard]] ListedEvents listEvents(const SongTables& tables, int track, bool showNoteOff);

}  // namespace son
