/*
 * Opens a checked song by loading its tables and its field map from it, and tells whether the file
 * has changed since.
 */
#include "song/open_song.h"

#include "song/song_file.h"
#include "song/song_load.h"
#include "song/song_records.h"

namespace son {

namespace {

std::unique_ptr<SongTables> loadedTables(const CheckedSong& song) {
    auto tables = makeSongTables();
    loadSong(*tables, song);
    return tables;
}

}  // namespace

// The tables and fields are built from song_, the moved-in song, not from the moved-from
// parameter.
OpenSong::OpenSong(CheckedSong song) : song_(std::move(song)), tables_(loadedTables(song_)), fields_(song_) {}

// A song without a stamp never counts as changed.
bool OpenSong::changedOnDisk() const { return song_.stamp() && FileStamp::of(path()) != song_.stamp(); }

}  // namespace son
