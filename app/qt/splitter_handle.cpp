/*
 * A splitter handle that reports a left-button press, drags and double-clicks through callbacks.
 * It measures along one axis: x when it lies across, y otherwise. Painting is left to the style's
 * splitter control.
 */
#include "app/qt/splitter_handle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace son::qt {

SplitterHandle::SplitterHandle(Axis axis, QWidget* parent) : QWidget(parent), axis_(axis) {
    setCursor(axis == Axis::across ? Qt::SplitHCursor : Qt::SplitVCursor);
    setAttribute(Qt::WA_Hover);
}

int SplitterHandle::along(QPointF point) const {
    return static_cast<int>(axis_ == Axis::across ? point.x() : point.y());
}

void SplitterHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The style's splitter draws its grip across the handle's length.
    if (axis_ == Axis::across) option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

void SplitterHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The global position is stored, so drag offsets stay true while the handle moves with the
    // split it drags.
    pressedAt_ = along(event->globalPosition());
    if (onPress) onPress();
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event) {
    // Moves without the left button held report no drag.
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    if (onDrag) onDrag(along(event->globalPosition()) - pressedAt_);
}

void SplitterHandle::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onReset) onReset();
}

}  // namespace son::qt
