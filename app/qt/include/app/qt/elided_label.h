// A label that shows as much of its text as fits on one line and ends it with "…", cut only
// between words, so that no number ever shows cut short; text() stays the whole text, and so
// does the tooltip the window gives it.
#pragma once

#include <QFontMetricsF>
#include <QLabel>
#include <QString>

namespace son::qt {

// The text's first line as it fits in width: whole, or its longest run of whole words (ending
// before a blank or after a slash) with "…" after it, or "…" alone; blanks at its end count
// for nothing.
[[nodiscard]] QString elidedAtWords(const QString& text, const QFontMetricsF& metrics, qreal width);

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // It asks for no width of its own: the text is cut to the width it is given.
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace son::qt
