// sondump scan: which song files of a tree open, and why the others do not. Every processor core
// checks and loads songs into tables of its own; the lines come out in the order of the files.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "archive/song_walk.h"
#include "song/checked_song.h"
#include "song/refusal.h"
#include "song/song_tables.h"
#include "sondump/terminal.h"

namespace son {

// What one line of a scan says: a song file that loaded (ok, or warn with the warnings), one that
// was refused, or a place the walk could not read (error).
struct ScanResult {
    std::string path;
    std::optional<Refusal> refusal;   // set when refused
    std::optional<std::string> error; // set when the walk could not read the path
    std::vector<LoadWarning> warnings;
    int entries = 0;
    int tracks = 0;
    std::int64_t events = 0;  // of the loaded tracks, end markers included
    std::int64_t length = 0;
};

// Checks and loads one file; special files are refused without being opened.
[[nodiscard]] ScanResult scanSong(const std::string& path, SongTables& tables);

// Runs the scan and writes its lines; returns the exit status: 0 when every line is ok, 1 when a
// line is not (warn, refused or error), 3 when the lines could not be written.
int runScan(const std::vector<std::string>& paths, bool json, const Terminal& terminal, std::ostream& out,
            std::ostream& err);

// One result as a line of text or of JSON, without the line end. The text line quotes the path
// as a shell would read it back; the JSON line gives it as text, and where it is no UTF-8 also
// its bytes in hex ("path_hex"), from which it can be had back.
[[nodiscard]] std::string scanLine(const ScanResult& result);
[[nodiscard]] std::string scanJson(const ScanResult& result);

}  // namespace son
