// sondump catalog: one row for every song under the paths, saying what it holds: its title, its
// length in bars and seconds, its tempo, what it is made of, the channels and programs it plays
// on, and a fingerprint of its music by which the same song saved twice, under any name, is
// found. As a table of text, JSON lines or CSV; with --duplicates, the groups of songs whose music
// is the same. The title shows as the window shows it (a byte without a visible character as a
// glyph), a path as a shell quotes it where it holds control bytes: no song's byte reaches a
// terminal as a command.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "archive/catalog_row.h"
#include "sondump/terminal.h"

namespace son {

enum class CatalogFormat { text, json, csv };

[[nodiscard]] std::string catalogCsvHeader();
[[nodiscard]] std::string catalogLine(const CatalogRow& row, CatalogFormat format);

// Runs the catalogue over the paths (as scan walks them); returns 0 when every song loaded, 1
// when one did not, 3 when the lines could not be written. With duplicates, instead of the rows,
// the groups of two or more songs with one fingerprint, in the same format.
int runCatalog(const std::vector<std::string>& paths, CatalogFormat format, bool duplicates, const Terminal& terminal,
               std::ostream& out, std::ostream& err);

}  // namespace son
