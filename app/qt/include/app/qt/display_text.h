// How 8-bit text shows in the window. Each byte is the character with that code (Latin-1);
// control codes, which would show as nothing and shift the columns, show as one-cell
// placeholder glyphs instead, so no character is lost and the columns stay aligned.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace son::qt {

enum class LineEnds {
    none,  // a list row: every code shows as a glyph
    crlf,  // the report: CR LF ends a line
    cr,    // a label: CR starts a new line
};

[[nodiscard]] QString displayText(const std::string& bytes, LineEnds lineEnds);

// A tooltip that shows text exactly, markup and all: Qt would take text that looks like markup
// as rich text. Lines stay lines; a line too long for the screen wraps. Text of a fixed-pitch
// control keeps its columns in the given fixed-pitch family.
[[nodiscard]] QString plainToolTip(const QString& text, const QString& fixedFamily = {});

// Rows, each as displayText shows a list row.
[[nodiscard]] QStringList displayRows(const std::vector<std::string>& rows);

// The glyph that stands for a byte that has no visible character of its own, or a null QChar.
[[nodiscard]] QChar placeholderGlyph(unsigned char b);

}  // namespace son::qt
