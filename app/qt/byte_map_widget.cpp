/*
 * Draws a page of the byte map as a grid of coloured characters, one per byte, and turns mouse,
 * key and wheel input into callbacks. ByteMapGeometry gives the size of a cell from the font, the
 * screen's dpi and the zoom, and converts between pixel points and cells in both directions.
 * refresh() reads the shared map model and the three sets of marks into a list of painted cells.
 * paintEvent only draws that list, so refresh() must run again after the model or any mark
 * changes. A character's prepared text is kept in a cache until the font changes.
 */
#include "app/qt/byte_map_widget.h"

#include <QMouseEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QPainter>

#include <cmath>

#include "app/qt/fonts.h"
#include "app/qt/ground.h"

namespace son::qt {
namespace {
constexpr double pointsPerInch = 72.0;
}  // namespace

// Cells are as wide as a '0' in the font. Rows lie rowStepPoints × zoom points apart, changed to
// pixels by dpi / 72; at 96 dpi and zoom 2, that is about 2.67 pixels per point.
ByteMapGeometry::ByteMapGeometry(const QFontMetricsF& metrics, double dpiY, double zoom)
    : advance_(metrics.horizontalAdvance(QLatin1Char('0'))),
      rowPitch_(bytemap::rowStepPoints * zoom * dpiY / pointsPerInch),
      height_(metrics.height()),
      ascent_(metrics.ascent()) {}

QRectF ByteMapGeometry::cellRect(CellPlace cell) const {
    return {cell.column * advance_, cell.row * rowPitch_, advance_, height_};
}

// Only negative points are refused here; a cell past the grid's end is left for the model's
// positionAt to reject. With cells 8 wide and 16 high, point (25, 40) gives row 2, column 3.
std::optional<CellPlace> ByteMapGeometry::cellAt(QPointF point) const {
    if (point.x() < 0 || point.y() < 0) return std::nullopt;
    return CellPlace{static_cast<int>(std::floor(point.y() / rowPitch_)), static_cast<int>(std::floor(point.x() / advance_))};
}

ByteMapWidget::ByteMapWidget(const tk::Picture<ByteMapModel>& map, const tk::PositionMark& mark,
                             const tk::PositionMarks& hits, const tk::PositionMarks& differences, QWidget* parent)
    : QWidget(parent), map_(map), mark_(mark), hits_(hits), differences_(differences) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAccessibleName("byte map");
    setAccessibleDescription(QString::fromStdString(
        "1024 bytes of the song file, 64 to a row, one character a byte in the colour of its class: " +
        classesInWords() + ". The pointer on a byte names its position and field."));
}

ByteMapGeometry ByteMapWidget::geometry() const {
    // The zoom is the font's point size over fixedPointSize, so a larger font makes the rows
    // taller in step with the characters.
    return {QFontMetricsF(font()), static_cast<double>(logicalDpiY()), font().pointSizeF() / fixedPointSize};
}

void ByteMapWidget::refresh() {
    const ByteMapGeometry places = geometry();
    const ByteMapModel& map = map_.content();
    painted_.clear();
    painted_.reserve(map.bytes().size());
    // Walks on from the map's start for as long as the model gives a cell to the position, one
    // painted cell per byte.
    for (std::int64_t position = map.start(); const auto cell = map.cellOf(position); ++position) {
        const ByteLook& look = byteLook(map.bytes()[static_cast<std::size_t>(position - map.start())]);
        const QRectF r = places.cellRect(*cell);
        // The glyph is found through unsigned char, so a byte above 127 gives its Latin-1
        // character and not a negative code.
        painted_.push_back({r, QPointF(r.left(), r.top() + places.ascent()),
                            QChar(static_cast<char16_t>(static_cast<unsigned char>(look.ch))),
                            look.cls, mark_.marks(position),
                            hits_.marks(position), differences_.marks(position)});
    }
    update();
}

void ByteMapWidget::setLinkedHover(std::optional<std::int64_t> position) {
    if (position == linkedHover_) return;
    linkedHover_ = position;
    update();
}

std::optional<std::int64_t> ByteMapWidget::positionAt(QPoint point) const {
    const auto cell = geometry().cellAt(point);
    return cell ? map_.content().positionAt(*cell) : std::nullopt;
}

void ByteMapWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Ground ground = groundOf(palette());
    const ViewShades& shades = shadesOn(ground);
    // The widget is marked opaque, so the whole rect must be filled before anything is drawn on
    // it.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    for (const PaintedCell& cell : painted_) {
        // The background of a cell follows one order: the record mark first, then a search hit,
        // then a difference.
        if (cell.marked) {
            painter.fillRect(cell.rect, qColour(shades.mark));
        } else if (cell.hit) {
            painter.fillRect(cell.rect, qColour(shades.hit));
        } else if (cell.differs) {
            painter.fillRect(cell.rect, qColour(shades.difference));
        }
    }
    // A static text is placed by its top, the cell by its baseline.
    const QPointF ascent(0, fontMetrics().ascent());
    for (const PaintedCell& cell : painted_) {
        painter.setPen(qColour(classColour(cell.cls, ground)));
        painter.drawStaticText(cell.baseline - ascent, glyph(cell.ch));
    }
    if (const auto cell = linkedHover_ ? map_.content().cellOf(*linkedHover_) : std::nullopt) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        // The rect shrinks by one pixel so the 1-pixel frame stays inside the cell.
        painter.drawRect(geometry().cellRect(*cell).adjusted(0, 0, -1, -1));
    }
    // Until a song is loaded, the map says what it is for.
    if (painted_.empty() && map_.content().start() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRectF(rect()).adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         "The byte map: once a song is loaded, 1024 of its bytes show here, one coloured character "
                         "each. Page Down, Page Up or the wheel page through the file.");
    }
    // The focus shows as a frame in the highlight colour, inside the map's own area.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// A prepared QStaticText is cached per character. Each one is laid out with the font of that time,
// so changeEvent clears the cache when the font changes.
const QStaticText& ByteMapWidget::glyph(QChar ch) {
    auto at = glyphs_.find(ch.unicode());
    if (at == glyphs_.end()) {
        QStaticText text{QString(ch)};
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font());
        at = glyphs_.insert(ch.unicode(), text);
    }
    return *at;
}

void ByteMapWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) glyphs_.clear();
    QWidget::changeEvent(event);
}

void ByteMapWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
        case Qt::Key_Home:
        case Qt::Key_End:
            // All four paging keys are consumed, even where onPagingKey is not set.
            if (onPagingKey) onPagingKey(event->key());
            return;
        default: QWidget::keyPressEvent(event);
    }
}

void ByteMapWidget::wheelEvent(QWheelEvent* event) {
    constexpr int notch = 120;  // a wheel's one step, in eighths of a degree
    const bool zoom = event->modifiers().testFlag(Qt::ControlModifier);
    // The wheel's turn adds up across events, so fine-stepping wheels still page once per 120. For
    // example, deltas of 40, 40 and 40 give one page at the third. What is left over carries into
    // the next event. Turning toward the user pages down, or zooms out while Ctrl is held.
    wheelTurn_ += event->angleDelta().y();
    for (; wheelTurn_ <= -notch; wheelTurn_ += notch) {
        if (zoom && onZoom) onZoom(-1);
        if (!zoom && onPagingKey) onPagingKey(Qt::Key_PageDown);
    }
    for (; wheelTurn_ >= notch; wheelTurn_ -= notch) {
        if (zoom && onZoom) onZoom(1);
        if (!zoom && onPagingKey) onPagingKey(Qt::Key_PageUp);
    }
    event->accept();
}

void ByteMapWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears or goes.
    update();
}

void ByteMapWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void ByteMapWidget::mouseMoveEvent(QMouseEvent* event) {
    const auto position = positionAt(event->position().toPoint());
    // onHover is called only when the byte under the pointer changes, with none once the pointer
    // leaves every cell.
    if (position != hovered_ && onHover) onHover(position);
    hovered_ = position;
    QWidget::mouseMoveEvent(event);
}

void ByteMapWidget::leaveEvent(QEvent* event) {
    if (hovered_ && onHover) onHover(std::nullopt);
    hovered_.reset();
    QWidget::leaveEvent(event);
}

void ByteMapWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto position = positionAt(event->position().toPoint()); position && onActivate) onActivate(*position);
}

}  // namespace son::qt
