#include "app/qt/byte_map_widget.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace son::qt {
namespace {
constexpr double pointsPerInch = 72.0;
}

ByteMapGeometry::ByteMapGeometry(const QFontMetricsF& metrics, double dpiY)
    : advance_(metrics.horizontalAdvance(QLatin1Char('0'))),
      rowPitch_(bytemap::rowStepPoints * dpiY / pointsPerInch),
      height_(metrics.height()),
      ascent_(metrics.ascent()) {}

QRectF ByteMapGeometry::cellRect(CellPlace cell) const {
    return {cell.column * advance_, cell.row * rowPitch_, advance_, height_};
}

std::optional<CellPlace> ByteMapGeometry::cellAt(QPointF point) const {
    if (point.x() < 0 || point.y() < 0) return std::nullopt;
    return CellPlace{static_cast<int>(std::floor(point.y() / rowPitch_)), static_cast<int>(std::floor(point.x() / advance_))};
}

ByteMapWidget::ByteMapWidget(const tk::DrawingSurface& surface, const ByteMapModel& model, QWidget* parent)
    : QWidget(parent), surface_(surface), model_(model) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ByteMapGeometry ByteMapWidget::geometry() const { return {QFontMetricsF(font()), static_cast<double>(logicalDpiY())}; }

void ByteMapWidget::refresh() {
    const ByteMapGeometry places = geometry();
    painted_.clear();
    painted_.reserve(surface_.cells().size());
    for (const tk::Cell& cell : surface_.cells()) {
        const QRectF r = places.cellRect({cell.yPoints / bytemap::rowStepPoints, cell.column});
        painted_.push_back({QPointF(r.left(), r.top() + places.ascent()), QChar(static_cast<char16_t>(static_cast<unsigned char>(cell.ch))),
                            QColor(cell.colour.red, cell.colour.green, cell.colour.blue)});
    }
    update();
}

std::optional<std::int64_t> ByteMapWidget::positionAt(QPoint point) const {
    const auto cell = geometry().cellAt(point);
    return cell ? model_.positionAt(*cell) : std::nullopt;
}

void ByteMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font());
    for (const PaintedCell& cell : painted_) {
        painter.setPen(cell.colour);
        painter.drawText(cell.baseline, QString(cell.ch));
    }
    // The focus shows as a frame in the highlight colour, inside the map's own area.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void ByteMapWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (onPagingKey) onPagingKey(event->key());
            return;
        default: QWidget::keyPressEvent(event);
    }
}

void ByteMapWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ByteMapWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// The pointer over a byte tells its file position and its value.
bool ByteMapWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto position = positionAt(help->pos());
    if (!position) {
        QToolTip::hideText();
        return true;
    }
    const auto value = model_.bytes()[static_cast<std::size_t>(*position - model_.start())];
    QToolTip::showText(help->globalPos(), QString("position %1, value %2").arg(*position).arg(value), this);
    return true;
}

}  // namespace son::qt
