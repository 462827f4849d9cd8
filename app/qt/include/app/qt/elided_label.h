// A one-line label that shows as much of its text as fits and ends it with "…"; text() stays the
// whole text, and so does the tooltip the window gives it.
#pragma once

#include <QLabel>

namespace son::qt {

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
