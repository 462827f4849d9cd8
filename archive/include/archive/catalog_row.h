// What a song holds, as a row of a catalogue: its title, its length in bars and seconds, its
// tempo, what it is made of, the channels and programs it plays on, and a fingerprint of its
// music by which the same song saved twice, under any name, is found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/song_walk.h"
#include "song/song_tables.h"

namespace son {

// A channel the song sounds on (1..64: port 1's channels 1..16 first), and the General MIDI
// program (1..128) it plays there first, 0 where none is set.
struct CatalogChannel {
    int channel = 0;
    int program = 0;
    friend bool operator==(const CatalogChannel&, const CatalogChannel&) = default;
};

struct CatalogRow {
    std::string path;
    std::string status;  // ok, warn, refused, error
    std::string reason;  // all but ok
    std::string title;   // the first text block, its trailing blanks left out: the song's bytes
    int bars = 0;        // from bar 1 to the song's end
    double seconds = 0;  // as played, at the song's tempos
    double tempo = 0;    // beats a minute at the start
    int entries = 0;
    int patterns = 0;  // different patterns the arrangement plays
    int tracks = 0;    // loaded tracks
    std::int64_t notes = 0;
    std::vector<CatalogChannel> channels;
    // The notes as played along the arrangement: each note's start tick, channel and key, in
    // time order; not its velocity, its length, the tempo, nor any text. 16 hex digits; empty
    // for a song without notes.
    std::string fingerprint;
};

// The row of one song file, its tables loaded into `tables`; a refusal, a folder the walk could
// not read and a failure on the way are rows with their reason.
[[nodiscard]] CatalogRow catalogSong(const std::string& path, SongTables& tables);
[[nodiscard]] CatalogRow catalogItem(const WalkItem& item, SongTables& tables);

}  // namespace son
