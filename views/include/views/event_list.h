// The events of one track, one row per event, from its first event up to its end marker.
#pragma once

#include <string>
#include <vector>

#include "song/song_records.h"
#include "song/song_tables.h"
#include "views/field_text.h"

namespace son {

// Rows of track (0..200). NoteOff rows are left out unless showNoteOff. The walk ends at the
// first end marker and never goes past event 2000: a track without a marker (a fixed record,
// or an index no load filled) lists its events up to there.
[[nodiscard]] std::vector<std::string> eventRows(const SongTables& tables, const NoteNames& names, int track,
                                                 bool showNoteOff);

[[nodiscard]] std::string eventRow(const NoteNames& names, const DecodedEvent& event);

}  // namespace son
