// sondump export: every song under the paths taken out as a MIDI file of the whole song, into an
// output folder that mirrors the tree, on every core. A refused song is a line with its reason
// and the export goes on; a file written before is kept (a run started again goes on where the
// last one stopped), unless asked to write it anew.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sondump/terminal.h"

namespace son {

// One song of the tree and where its MIDI file goes; or a folder that could not be read.
struct ExportItem {
    std::string song;
    std::string output;
    std::optional<std::string> error;
    friend bool operator==(const ExportItem&, const ExportItem&) = default;
};

// The file name a song's MIDI file takes: its name with ".mid" for its song extension.
[[nodiscard]] std::string midiName(const std::string& songName);

// A name as a file system that holds only portable names takes it: every byte but letters,
// digits, '.', '_', '-' and blanks (and '%' itself) as %XX, its value in hex. Used only where
// the target refuses the name as it is.
[[nodiscard]] std::string portableName(const std::string& name);

// The songs under the paths and their outputs under outDir: a folder's songs at their places
// under it (the folder's own name kept, as cp -r keeps it), a song given as a file at its name.
[[nodiscard]] std::vector<ExportItem> exportPlan(const std::vector<std::string>& paths, const std::string& outDir);

// Runs the export and writes a line a song; returns 0 when every song was exported (or kept from
// before), 1 when one was refused or could not be written, 3 when the lines could not be written.
int runExport(const std::vector<std::string>& paths, const std::string& outDir, bool force, const Terminal& terminal,
              std::ostream& out, std::ostream& err);

}  // namespace son
