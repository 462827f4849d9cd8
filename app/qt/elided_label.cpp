/*
 * Draws a label's first line cut at a word with an ellipsis so that it fits the label's width. Its
 * size hints ask for no width, so a layout can shrink it to any room, and paintEvent cuts the text
 * again for the room it has.
 */
#include "app/qt/elided_label.h"

#include <QPainter>

namespace son::qt {

namespace {

// Blanks at the end of a line show nothing: a line fits when its words do.
QString withoutTrailingBlanks(QString line) {
    while (line.endsWith(' ')) line.chop(1);
    return line;
}

}  // namespace

// The cuts fall before a blank or after a slash, so paths break between folders; the longest cut
// that fits wins, and a lone ellipsis is shown when none does.
QString elidedAtWords(const QString& text, const QFontMetricsF& metrics, qreal width) {
    const qsizetype lineEnd = text.indexOf('\n');
    const QString line = withoutTrailingBlanks(lineEnd < 0 ? text : text.left(lineEnd));
    // A single line that fits is shown whole.
    if (lineEnd < 0 && metrics.horizontalAdvance(line) <= width) return line;
    const QString ellipsis = QString::fromUtf8("\u2026");
    QString shown = ellipsis;
    for (qsizetype cut = 1; cut < line.size(); ++cut) {
        const bool betweenWords = line[cut] == ' ' || line[cut - 1] == '/';
        if (!betweenWords) continue;
        const QString candidate = withoutTrailingBlanks(line.left(cut)) + ellipsis;
        // The cuts are tried shortest first, so the first one too wide ends the search.
        if (metrics.horizontalAdvance(candidate) > width) break;
        shown = candidate;
    }
    // When the text runs on past its first line, that line is shown whole with an ellipsis if it
    // fits, marking the lines hidden.
    if (lineEnd >= 0 && metrics.horizontalAdvance(line + ellipsis) <= width) shown = line + ellipsis;
    return shown;
}

// Zero width keeps the label from ever holding its layout wider than it is.
QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    const QRect room = contentsRect();
    painter.drawText(room, static_cast<int>(alignment()), elidedAtWords(text(), QFontMetricsF(font()), room.width()));
}

}  // namespace son::qt
