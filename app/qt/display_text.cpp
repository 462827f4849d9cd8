/*
 * Turns song bytes, UTF-8 messages and names into QStrings for the widgets, and wraps text as
 * rich-text tooltips. displayText maps each byte through shownChar to one character, and can turn
 * CRLF pairs or lone CRs into line breaks.
 */
#include "app/qt/display_text.h"

#include "song/name_text.h"

namespace son::qt {

QString displayText(const std::string& bytes, LineEnds lineEnds) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // In crlf mode "a\r\nb" becomes "a\nb", while a lone '\r' goes through shownChar like any
        // other byte.
        if (lineEnds == LineEnds::crlf && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += QChar('\n');
            ++i;
        } else if (lineEnds == LineEnds::cr && b == '\r') {
            out += QChar('\n');
        } else {
            out += QChar(static_cast<char16_t>(shownChar(b)));
        }
    }
    return out;
}

QString messageText(const std::string& utf8) { return QString::fromUtf8(utf8); }

QString nameText(const std::string& name) { return QString::fromUtf8(escapedName(name)); }

QStringList displayRows(const std::vector<std::string>& rows) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) shown << displayText(row, LineEnds::none);
    return shown;
}

// Escaped and set in pre-wrap, so Qt treats the tip as rich text that wraps and keeps its blanks;
// newlines become <br>, and empty text gives no tooltip.
QString plainToolTip(const QString& text, const QString& fixedFamily) {
    if (text.isEmpty()) return {};
    const QString family = fixedFamily.isEmpty() ? QString() : "; font-family:'" + fixedFamily.toHtmlEscaped() + "'";
    return "<p style=\"white-space:pre-wrap" + family + "\">" + text.toHtmlEscaped().replace('\n', "<br>") + "</p>";
}

}  // namespace son::qt
