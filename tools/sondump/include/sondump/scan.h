// sondump scan: which song files of a tree open, and why the others do not. Every processor core
// checks and loads songs into tables of its own; the lines come out in the order of the files.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "song/refusal.h"
#include "song/song_tables.h"
#include "sondump/terminal.h"

namespace son {

// What one song file gave.
struct ScanResult {
    std::string path;
    std::optional<Refusal> refusal;  // set when refused
    int entries = 0;
    int tracks = 0;
    std::int64_t events = 0;  // of the loaded tracks, end markers included
    std::int64_t length = 0;
};

// The files a scan of the paths looks at, in the order of the paths: a path given as a file is
// taken whatever its name; a folder is walked for names matching *.SON in any case, without
// following links to folders (so a link loop cannot trap the walk), and its files are sorted by
// path. A path that does not exist is kept, to be refused.
[[nodiscard]] std::vector<std::string> songFilesUnder(const std::vector<std::string>& paths);

// Checks and loads one file; special files are refused without being opened.
[[nodiscard]] ScanResult scanSong(const std::string& path, SongTables& tables);

// Runs the scan and writes its lines; returns the exit status (0 all loaded, 1 any refused).
int runScan(const std::vector<std::string>& paths, bool json, const Terminal& terminal, std::ostream& out,
            std::ostream& err);

// One result as a line of text or of JSON, without the line end.
[[nodiscard]] std::string scanLine(const ScanResult& result);
[[nodiscard]] std::string scanJson(const ScanResult& result);

}  // namespace son
