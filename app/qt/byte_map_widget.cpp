#include "app/qt/byte_map_widget.h"

#include <QPainter>

namespace son::qt {
namespace {
constexpr double pointsPerInch = 72.0;
}

QRectF cellRect(const tk::Cell& cell, const QFontMetricsF& metrics, double dpiX, double dpiY) {
    const double advance = metrics.horizontalAdvance(QLatin1Char('0'));
    return {cell.xPoints * dpiX / pointsPerInch + cell.column * advance, cell.yPoints * dpiY / pointsPerInch, advance,
            metrics.height()};
}

ByteMapWidget::ByteMapWidget(const tk::DrawingSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ByteMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    for (const tk::Cell& cell : surface_.cells()) {
        painter.setPen(QColor(cell.colour.red, cell.colour.green, cell.colour.blue));
        const QRectF r = cellRect(cell, metrics, logicalDpiX(), logicalDpiY());
        painter.drawText(QPointF(r.left(), r.top() + metrics.ascent()), QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(cell.ch)))));
    }
}

}  // namespace son::qt
