// The handle of a splitter between two panes: dragged, it says how far the pointer has gone
// along its axis since the press; a double click puts its line back where the shares put it.
#pragma once

#include <QWidget>

#include <functional>

#include "app/qt/window_layout.h"

namespace son::qt {

class SplitterHandle : public QWidget {
public:
    SplitterHandle(Axis axis, QWidget* parent);

    std::function<void()> onPress;
    std::function<void(int pixels)> onDrag;
    std::function<void()> onReset;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int along(QPointF point) const;

    Axis axis_;
    int pressedAt_ = 0;
};

}  // namespace son::qt
