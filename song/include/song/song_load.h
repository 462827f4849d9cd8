// The load: copies a checked song into the song tables, block by block at the positions the
// layout names.
#pragma once

#include "song/checked_song.h"
#include "song/song_tables.h"

namespace son {

// Returns the tables to their start-up state, then fills them from the song.
void loadSong(SongTables& tables, const CheckedSong& song);

// Header value i (1-based) of each header block, as the file stores it.
[[nodiscard]] std::int16_t head1Value(const CheckedSong& song, int i);
[[nodiscard]] std::uint8_t head2Value(const CheckedSong& song, int i);
[[nodiscard]] std::int16_t head3Value(const CheckedSong& song, int i);

}  // namespace son
