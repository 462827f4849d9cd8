// sondump: the viewer's views as text, for scripts and terminals. Each command loads the song
// through the same form and the same load as the window, then writes only the named contents.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace son {

class Form1;

// Runs sondump with its command-line words (without the program name). Returns the exit
// status: 0 done, 1 the file was refused, 2 a usage error.
int runSondump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The byte map as text: one line per row of the map, the characters of its cells.
[[nodiscard]] std::vector<std::string> byteMapRows(const Form1& form);

// The byte map and its captions as one JSON object.
[[nodiscard]] std::string byteMapJson(const Form1& form);

}  // namespace son
