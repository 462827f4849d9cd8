// sondump catalog: one row for every song under the paths, saying what it holds: its title, its
// length in bars and seconds, its tempo, what it is made of, the channels and programs it plays
// on, and a fingerprint of its music by which the same song saved twice, under any name, is
// found. As a table of text, JSON lines or CSV; with --duplicates, the groups of songs whose music
// is the same. The title shows as the window shows it (a byte without a visible character as a
// glyph), a path as a shell quotes it where it holds control bytes: no song's byte reaches a
// terminal as a command.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "song/song_tables.h"
#include "sondump/terminal.h"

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

enum class CatalogFormat { text, json, csv };

// The row of one song file, its tables loaded into `tables`.
[[nodiscard]] CatalogRow catalogSong(const std::string& path, SongTables& tables);

[[nodiscard]] std::string catalogCsvHeader();
[[nodiscard]] std::string catalogLine(const CatalogRow& row, CatalogFormat format);

// Runs the catalogue over the paths (as scan walks them); returns 0 when every song loaded, 1
// when one did not, 3 when the lines could not be written. With duplicates, instead of the rows,
// the groups of two or more songs with one fingerprint, in the same format.
int runCatalog(const std::vector<std::string>& paths, CatalogFormat format, bool duplicates, const Terminal& terminal,
               std::ostream& out, std::ostream& err);

}  // namespace son
