// Paints the drawing surface's recorded cells: each character in its colour, in the fixed-pitch
// font, at its place in points. Nothing else draws on it.
#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QWidget>

#include "toolkit/drawing_surface.h"

namespace son::qt {

// Where a cell stands on a surface of the given font and dots per inch.
[[nodiscard]] QRectF cellRect(const tk::Cell& cell, const QFontMetricsF& metrics, double dpiX, double dpiY);

class ByteMapWidget : public QWidget {
public:
    ByteMapWidget(const tk::DrawingSurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const tk::DrawingSurface& surface_;
};

}  // namespace son::qt
