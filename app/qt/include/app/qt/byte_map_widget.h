// Paints the byte map from its model: each byte as its class's character in its class's colour,
// in the fixed-pitch font. Where each cell stands is worked out once per change of the map, not
// in every paint, and the same geometry answers which file position lies under the pointer. A
// marked record's cells get a background that leaves their colours as they are, and so do the
// hits of a search and the bytes that differ from a compared file, each in a paler one. With the focus
// it shows a frame and pages with Page Up, Page Down, Home and End.
#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/picture.h"
#include "views/byte_map.h"

namespace son::qt {

// Cells of one fixed-pitch character, rows 10 points apart for the designed 9-point font (as far
// apart in proportion for a zoomed one), at the given dots per inch.
class ByteMapGeometry {
public:
    ByteMapGeometry(const QFontMetricsF& metrics, double dpiY, double zoom = 1.0);
    [[nodiscard]] QRectF cellRect(CellPlace cell) const;
    [[nodiscard]] std::optional<CellPlace> cellAt(QPointF point) const;
    [[nodiscard]] double ascent() const { return ascent_; }

private:
    double advance_;
    double rowPitch_;
    double height_;
    double ascent_;
};

class ByteMapWidget : public QWidget {
    // Declared so that findChild can tell the map apart from other widgets (Qt 6.8 insists).
    Q_OBJECT

public:
    ByteMapWidget(const tk::Picture<ByteMapModel>& map, const tk::PositionMark& mark, const tk::PositionMarks& hits,
                  const tk::PositionMarks& differences, QWidget* parent);

    // Lays the map's cells out anew; the window calls it when the map or its mark has changed.
    void refresh();
    // The byte the pointer is on in another view, framed here too; none for no byte.
    void setLinkedHover(std::optional<std::int64_t> position);
    // The file position shown under a point of the widget, if a byte shows there.
    [[nodiscard]] std::optional<std::int64_t> positionAt(QPoint point) const;

    // Called with Qt::Key_PageDown, Key_PageUp, Key_Home or Key_End; the wheel turned down a
    // notch pages as Page Down does, up as Page Up.
    std::function<void(int key)> onPagingKey;
    // The pointer moved onto a byte, or off every byte (nullopt).
    std::function<void(std::optional<std::int64_t> position)> onHover;
    // A double-click on a byte.
    std::function<void(std::int64_t position)> onActivate;
    // The wheel turned with Ctrl held: a notch up zooms in (+1), down out (-1).
    std::function<void(int steps)> onZoom;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct PaintedCell {
        QRectF rect;
        QPointF baseline;
        QChar ch;
        ByteClass cls;
        bool marked;
        bool hit;
        bool differs;
    };

    [[nodiscard]] ByteMapGeometry geometry() const;
    // A character laid out once for the widget's font: a page draws 1,024 of them, mostly the
    // same few dozen, and laying each out at every paint took milliseconds.
    [[nodiscard]] const QStaticText& glyph(QChar ch);

    const tk::Picture<ByteMapModel>& map_;
    const tk::PositionMark& mark_;
    const tk::PositionMarks& hits_;
    const tk::PositionMarks& differences_;
    std::vector<PaintedCell> painted_;
    std::optional<std::int64_t> hovered_;
    std::optional<std::int64_t> linkedHover_;
    // The wheel's turn not yet paged: touchpads turn it in small steps.
    int wheelTurn_ = 0;
    QHash<char16_t, QStaticText> glyphs_;
};

}  // namespace son::qt
