// How text shows in the window. The song's 8-bit text shows as the views show it to any reader
// (each byte the character with that code, glyphs for bytes without a visible character);
// messages are UTF-8 with every file name in them quoted; file names are the system's bytes,
// shown escaped where they are no plain UTF-8.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "views/shown_text.h"

namespace son::qt {

using son::LineEnds;

// Song text, with line ends as the window's lines.
[[nodiscard]] QString displayText(const std::string& bytes, LineEnds lineEnds);

// A message of the viewer's own (the status line): UTF-8 text.
[[nodiscard]] QString messageText(const std::string& utf8);

// A file or folder name as a list shows it: two names never look the same.
[[nodiscard]] QString nameText(const std::string& name);

// A tooltip that shows text exactly, markup and all: Qt would take text that looks like markup
// as rich text. Lines stay lines; a line too long for the screen wraps. Text of a fixed-pitch
// control keeps its columns in the given fixed-pitch family.
[[nodiscard]] QString plainToolTip(const QString& text, const QString& fixedFamily = {});

// Rows, each as displayText shows a list row.
[[nodiscard]] QStringList displayRows(const std::vector<std::string>& rows);

}  // namespace son::qt
