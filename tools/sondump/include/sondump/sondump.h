// sondump: the viewer's views as text, for scripts and terminals. Each command reads and checks
// the song once, as the window's load does, and writes one view of that open song.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "sondump/terminal.h"

namespace son {

struct MapView;

// Exit statuses. As grep does, a search that finds nothing (and a track, pattern or song with
// nothing to list or play) gives 1, as a refused file does.
enum Exit { done = 0, refused = 1, nothing = 1, usage = 2, failed = 3 };

// Runs sondump with its command-line words (without the program name), writing to out and err
// as to a terminal of that kind. Returns the exit status: 0 done, 1 the file was refused or
// nothing was found or there, 2 a usage error, 3 any other failure (the reason goes to err).
int runSondump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Terminal& terminal = {});

// Each subcommand with its options, as the command line takes them: what the shell completions
// must offer.
struct CommandWords {
    std::string command;
    std::vector<std::string> options;  // "--text", "-o"...
};
[[nodiscard]] std::vector<CommandWords> sondumpCommands();

// The byte map and its captions as one JSON object.
[[nodiscard]] std::string byteMapJson(const MapView& view);

}  // namespace son
