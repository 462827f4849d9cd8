// A MIDI file read back by an independent reader, midicsv: its rows, each split at its commas.
#pragma once

#include <string>
#include <vector>

namespace son::test {

using MidiRows = std::vector<std::vector<std::string>>;

// The rows of the file at the path (texts here hold no commas).
[[nodiscard]] MidiRows readBack(const std::string& path);

// The rows of one type ("Note_on_c", "Marker_t"...).
[[nodiscard]] MidiRows rowsOfType(const MidiRows& rows, const std::string& type);

}  // namespace son::test
