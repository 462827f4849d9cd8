#include "app/qt/display_text.h"

namespace son::qt {
namespace {

// Glyphs outside Latin-1, so none can be taken for a byte that shows as itself, and all in the
// fixed-pitch font.
constexpr char16_t zeroGlyph = 0x25E6;     // 0: a small white bullet
constexpr char16_t controlGlyph = 0x25AB;  // 1..31: a small white square
constexpr char16_t house = 0x2302;         // 127, the pattern view's flag mark
constexpr char16_t c1Glyph = 0x25AF;       // 128..159, the C1 controls: a white rectangle

}  // namespace

QChar placeholderGlyph(unsigned char b) {
    if (b == 0) return QChar(zeroGlyph);
    if (b < 32) return QChar(controlGlyph);
    if (b == 127) return QChar(house);
    if (b >= 128 && b < 160) return QChar(c1Glyph);
    return {};
}

QString displayText(const std::string& bytes, LineEnds lineEnds) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (lineEnds == LineEnds::crlf && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += QChar('\n');
            ++i;
        } else if (lineEnds == LineEnds::cr && b == '\r') {
            out += QChar('\n');
        } else if (const QChar glyph = placeholderGlyph(b); !glyph.isNull()) {
            out += glyph;
        } else {
            out += QChar(static_cast<char16_t>(b));
        }
    }
    return out;
}

QStringList displayRows(const std::vector<std::string>& rows) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& row : rows) shown << displayText(row, LineEnds::none);
    return shown;
}

QString plainToolTip(const QString& text, const QString& fixedFamily) {
    if (text.isEmpty()) return {};
    const QString family = fixedFamily.isEmpty() ? QString() : "; font-family:'" + fixedFamily.toHtmlEscaped() + "'";
    return "<p style=\"white-space:pre-wrap" + family + "\">" + text.toHtmlEscaped().replace('\n', "<br>") + "</p>";
}

}  // namespace son::qt
