/*
 * Draws a file's bytes as rows of offset, hex digits and characters on a scroll area, reading the
 * form's byte mark, hits and differences for background shades. shown picks the range: the byte
 * map's window or, in whole-file mode, positions 1 to the file's length; positions are 1-based
 * throughout. The vertical scroll bar counts rows and the horizontal one pixels. The cursor and
 * anchor are kept here: moves report through onSelect, and the mark the form then sets comes back
 * through refresh. Hover and double-click leave through onHover and onActivate.
 */
#include "app/qt/hex_view_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "app/qt/copy_menus.h"
#include "app/qt/ground.h"
#include "views/byte_map.h"
#include "views/hex_rows.h"
#include "views/shown_text.h"

namespace son::qt {
namespace {

// Two upper-case digits: 10 gives "0A".
QString hexPair(std::uint8_t b) { return QString::asprintf("%02X", b); }

// Offsets are 0-based while positions are 1-based: position 1 shows "00000000", position 17
// "00000010".
QString offsetText(std::int64_t position) { return QString::asprintf("%08llX", static_cast<unsigned long long>(position - 1)); }

}  // namespace

HexViewWidget::HexViewWidget(const SongForm& form, QWidget* parent) : QAbstractScrollArea(parent), form_(form) {
    setObjectName("hexView");
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("hex view");
    setAccessibleDescription("The bytes of the file, sixteen to a row: the offset of the row, the bytes in hex and their "
                             "characters. Arrow keys move the cursor, Shift with them selects, Ctrl+C copies as hex.");
}

// first and last are inclusive; an empty file gives {1, 0}, whose last lies before its first.
HexViewWidget::Shown HexViewWidget::shown() const {
    const std::int64_t length = form_.shownLength();
    if (whole_) return {1, length};
    const ByteMapModel& map = form_.byteMap.content();
    return {map.start(), map.start() + static_cast<std::int64_t>(map.bytes().size()) - 1};
}

int HexViewWidget::rowCount() const {
    const Shown s = shown();
    // Rows are counted from s.base(): with sixteen bytes a row, base 1 and last 40, (40 - 1) / 16
    // + 1 = 3 rows.
    return s.last < s.first ? 0 : static_cast<int>((s.last - s.base()) / hexRowBytes + 1);
}

double HexViewWidget::advance() const { return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')); }

// Rounded up to whole pixels, so rows sit on pixel lines and rowsInView counts whole rows.
double HexViewWidget::lineHeight() const { return std::ceil(QFontMetricsF(font()).lineSpacing()); }

// At least one row, so page steps and ensureVisible still move on a viewport shorter than a line.
int HexViewWidget::rowsInView() const { return std::max(1, static_cast<int>(viewport()->height() / lineHeight())); }

void HexViewWidget::updateScrollBars() {
    // The vertical range ends at the last row that can be at the top: 10 rows with 4 in view gives
    // 0 to 6.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - rowsInView()));
    verticalScrollBar()->setPageStep(rowsInView());
    // The horizontal range is in pixels: a row's characters plus one of slack, less the viewport's
    // width.
    const int width = static_cast<int>(std::ceil(advance() * (hexrow::rowChars + 1)));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// A mark made elsewhere (a record, a hit, a position gone to) is a selection from its first byte
// to its last, as if dragged here: the arrows go on from it. Its first byte is brought into view.
void HexViewWidget::refresh(bool markMoved) {
    updateScrollBars();
    const tk::PositionMark& mark = form_.byteMark;
    if (markMoved && mark.marked()) {
        // A mark that already holds the cursor is mostly this view's own selection come back
        // through onSelect; keeping the anchor then stops a Shift-move from losing its start.
        if (!cursor_ || !mark.marks(*cursor_)) {
            anchor_ = mark.first();
            cursor_ = mark.last();
        }
        ensureVisible(mark.first());
    }
    viewport()->update();
}

void HexViewWidget::setWholeFile(bool whole) {
    // The early return ends the loop between the check box's toggled signal and wholeFileChanged,
    // which are connected both ways.
    if (whole == whole_) return;
    whole_ = whole;
    // The rows move when the range changes, so the mark is brought back into view.
    refresh(true);
    Q_EMIT wholeFileChanged(whole);
}

void HexViewWidget::setLinkedHover(std::optional<std::int64_t> position) {
    // A hover from another view is framed like this view's own hover.
    if (position == linkedHover_) return;
    linkedHover_ = position;
    viewport()->update();
}

void HexViewWidget::ensureVisible(std::int64_t position) {
    const Shown s = shown();
    // A position outside the shown range is not scrolled to.
    if (position < s.first || position > s.last) return;
    const auto row = static_cast<int>((position - s.base()) / hexRowBytes);
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value()) bar->setValue(row);
    // The least scroll that shows the row: with 10 rows in view from the top, row 12 brings the
    // bar to 3.
    if (row >= bar->value() + rowsInView()) bar->setValue(row - rowsInView() + 1);
    // Across, the byte's hex digits; its character too where the view is wide enough for both.
    const int k = static_cast<int>((position - s.base()) % hexRowBytes);
    const auto x = [this](int column) { return static_cast<int>(std::floor(column * advance())); };
    const int hexLeft = x(hexrow::hexColumn(k)), hexRight = x(hexrow::hexColumn(k) + 2);
    const int glyphRight = x(hexrow::glyphColumn(k) + 1);
    QScrollBar* across = horizontalScrollBar();
    const int width = viewport()->width();
    if (hexLeft < across->value()) across->setValue(hexLeft);
    if (hexRight > across->value() + width) across->setValue(hexRight - width);
    // The character is brought in only where the span from hex to character fits, so the hex
    // digits are never pushed off the left.
    if (glyphRight > across->value() + width && glyphRight - hexLeft <= width) across->setValue(glyphRight - width);
}

std::optional<std::int64_t> HexViewWidget::positionAt(QPoint point) const {
    const Shown s = shown();
    // Points left of or above the viewport hit no byte.
    if (point.y() < 0 || point.x() < 0) return std::nullopt;
    const int row = verticalScrollBar()->value() + static_cast<int>(point.y() / lineHeight());
    const auto column = static_cast<int>((point.x() + horizontalScrollBar()->value()) / advance());
    // A column that nearestByte maps to no byte gives none.
    const std::optional<int> k = hexrow::nearestByte(column);
    if (!k || row >= rowCount()) return std::nullopt;
    const std::int64_t position = s.base() + std::int64_t{hexRowBytes} * row + *k;
    // Places before the first shown byte (a window that starts inside a row) or after the last
    // give none.
    return position >= s.first && position <= s.last ? std::optional(position) : std::nullopt;
}

QRect HexViewWidget::hexRect(std::int64_t position) const {
    const Shown s = shown();
    // The rectangle is in viewport coordinates, so a row scrolled out of sight gives a rectangle
    // outside it.
    const auto row = static_cast<int>((position - s.base()) / hexRowBytes) - verticalScrollBar()->value();
    const auto k = static_cast<int>((position - s.base()) % hexRowBytes);
    const double x = hexrow::hexColumn(k) * advance() - horizontalScrollBar()->value();
    return QRectF(x, row * lineHeight(), 2 * advance(), lineHeight()).toAlignedRect();
}

std::span<const std::uint8_t> HexViewWidget::selection() const {
    const std::span<const std::uint8_t> bytes = form_.shownBytes();
    const tk::PositionMark& mark = form_.byteMark;
    // With no mark, or one starting past the bytes, nothing is selected.
    if (!mark.marked() || mark.first() < 1 || mark.first() > static_cast<std::int64_t>(bytes.size())) return {};
    // A mark running past the end is cut: over 100 bytes, marks 95 to 120 give 6 bytes from index
    // 94.
    const std::int64_t last = std::min<std::int64_t>(mark.last(), static_cast<std::int64_t>(bytes.size()));
    return bytes.subspan(static_cast<std::size_t>(mark.first() - 1), static_cast<std::size_t>(last - mark.first() + 1));
}

// The mark first, then a search's hits, then the bytes that differ, as the map shows them.
std::optional<Rgb> HexViewWidget::backgroundAt(std::int64_t position, const ViewShades& shades) const {
    // None leaves the base colour painted under the byte.
    if (form_.byteMark.marks(position)) return shades.mark;
    if (form_.hitMarks.marks(position)) return shades.hit;
    if (form_.differenceMarks.marks(position)) return shades.difference;
    return std::nullopt;
}

const QStaticText& HexViewWidget::byteText(std::uint8_t b, ByteForm form) {
    // One cache of up to 256 laid-out texts for each form, built on first use; changeEvent empties
    // them when the font changes, since each is prepared with the font.
    std::optional<QStaticText>& laid = (form == ByteForm::hex ? hexTexts_ : glyphTexts_)[b];
    if (!laid) {
        std::string glyph;
        appendUtf8(glyph, shownChar(b));
        laid.emplace(form == ByteForm::hex ? hexPair(b) : QString::fromStdString(glyph));
        laid->setTextFormat(Qt::PlainText);
        laid->prepare(QTransform(), font());
    }
    return *laid;
}

void HexViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const Ground ground = groundOf(palette());
    const ViewShades& shades = shadesOn(ground);
    const QColor offsetColour = qColour(shades.quietText);
    // WA_OpaquePaintEvent leaves the background to this method, so the whole viewport is filled
    // first.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    const Shown s = shown();
    const std::span<const std::uint8_t> bytes = form_.shownBytes();
    if (s.last < s.first) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRectF(viewport()->rect()).adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         "The hex view: once a file is shown, its bytes show here sixteen to a row, with their offsets "
                         "and characters.");
        return;
    }
    const double w = advance();
    const double h = lineHeight();
    const double left = -horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // r runs up to rowsInView inclusive, so a part row at the bottom is drawn too.
    for (int r = 0; r <= rowsInView() && top + r < rowCount(); ++r) {
        const std::int64_t rowStart = s.base() + std::int64_t{hexRowBytes} * (top + r);
        const double y = r * h;
        painter.setPen(offsetColour);
        // Offsets are many and each drawn once a view: not kept.
        QStaticText offset(offsetText(rowStart));
        offset.setTextFormat(Qt::PlainText);
        painter.drawStaticText(QPointF(left, y), offset);
        for (int k = 0; k < hexRowBytes && rowStart + k <= s.last; ++k) {
            const std::int64_t position = rowStart + k;
            // In the map's window the first row can begin before the first shown byte; those
            // places stay empty.
            if (position < s.first) continue;
            const std::uint8_t b = bytes[static_cast<std::size_t>(position - 1)];
            const QRectF hexCell(left + hexrow::hexColumn(k) * w, y, 2 * w, h);
            const QRectF glyphCell(left + hexrow::glyphColumn(k) * w, y, w, h);
            if (const std::optional<Rgb> colour = backgroundAt(position, shades)) {
                // The gap to the next byte of the run is filled too, so a selection reads as one.
                const bool runGoesOn = k + 1 < hexRowBytes && backgroundAt(position + 1, shades) == colour;
                const QColor fill = qColour(*colour);
                // The fill stretches across the gap to a same-coloured next byte: two character
                // widths after the byte at the row's middle, one elsewhere; a row's last byte is
                // not stretched.
                painter.fillRect(hexCell.adjusted(0, 0, runGoesOn ? w * (k + 1 == hexRowBytes / 2 ? 2 : 1) : 0, 0), fill);
                painter.fillRect(glyphCell, fill);
            }
            // Each byte's text colour comes from its class, chosen for the ground behind.
            painter.setPen(qColour(classColour(byteLook(b).cls, ground)));
            painter.drawStaticText(hexCell.topLeft(), byteText(b, ByteForm::hex));
            painter.drawStaticText(glyphCell.topLeft(), byteText(b, ByteForm::glyph));
            const bool framed = position == cursor_ || position == hovered_ || position == linkedHover_;
            if (framed) {
                // The cursor's frame takes the highlight colour only while the view has focus;
                // otherwise it reads like a hover frame.
                painter.setPen(QPen(position == cursor_ && hasFocus() ? palette().color(QPalette::Highlight) : offsetColour, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(hexCell.adjusted(0, 0, -1, -1));
                painter.drawRect(glyphCell.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void HexViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The bar ranges depend on the viewport's size, so they are redone on every resize.
    updateScrollBars();
    // A view made shorter (the inspector shown under it) keeps its cursor in sight.
    if (cursor_) ensureVisible(*cursor_);
}

void HexViewWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The cached texts were prepared with the old font, and the scroll ranges follow the
        // font's advance and line height.
        hexTexts_.fill(std::nullopt);
        glyphTexts_.fill(std::nullopt);
        updateScrollBars();
    }
    QAbstractScrollArea::changeEvent(event);
}

void HexViewWidget::moveCursor(std::int64_t to, bool extend) {
    const std::int64_t length = form_.shownLength();
    if (length == 0) return;
    // Clamped to the file, 1 to its length: Left at position 1 stays at 1.
    to = std::clamp<std::int64_t>(to, 1, length);
    // A plain move, or the first move with no anchor yet, starts a new selection at the target.
    if (!extend || !anchor_) anchor_ = to;
    cursor_ = to;
    // The selection goes out in order, first to last, with the cursor as the third argument.
    if (onSelect) onSelect(std::min(*anchor_, to), std::max(*anchor_, to), to);
    ensureVisible(to);
    viewport()->update();
}

void HexViewWidget::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class, which leaves the context menu to contextMenuEvent.
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    if (const auto position = positionAt(event->position().toPoint())) {
        moveCursor(*position, event->modifiers().testFlag(Qt::ShiftModifier));
    }
}

void HexViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const auto position = positionAt(event->position().toPoint());
    // Dragging with the left button extends the selection from its anchor, and only when the byte
    // changes.
    if (event->buttons().testFlag(Qt::LeftButton) && position && position != cursor_) moveCursor(*position, true);
    // onHover is called only when the hovered byte changes, not on every mouse move.
    if (position != hovered_) {
        hovered_ = position;
        if (onHover) onHover(position);
        viewport()->update();
    }
}

void HexViewWidget::leaveEvent(QEvent* event) {
    // onHover hears the leave only when a byte was hovered.
    if (hovered_ && onHover) onHover(std::nullopt);
    hovered_.reset();
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void HexViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click away from any byte does nothing.
    if (const auto position = positionAt(event->position().toPoint()); position && onActivate) onActivate(*position);
}

void HexViewWidget::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return copySelection(hexCopy);
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool toEnds = event->modifiers().testFlag(Qt::ControlModifier);
    // With no cursor, keys start from the first shown byte.
    const std::int64_t at = cursor_.value_or(shown().first);
    // The start of the cursor's row, never before the first shown byte: with sixteen bytes a row
    // from base 1, position 37 gives 37 - 36 % 16 = 33.
    const std::int64_t rowStart = std::max(shown().first, at - (at - shown().base()) % hexRowBytes);
    // A page moves as many rows as are in view.
    const std::int64_t page = std::int64_t{hexRowBytes} * rowsInView();
    switch (event->key()) {
        case Qt::Key_Left: return moveCursor(at - 1, extend);
        case Qt::Key_Right: return moveCursor(at + 1, extend);
        case Qt::Key_Up: return moveCursor(at - hexRowBytes, extend);
        case Qt::Key_Down: return moveCursor(at + hexRowBytes, extend);
        case Qt::Key_PageUp: return moveCursor(at - page, extend);
        case Qt::Key_PageDown: return moveCursor(at + page, extend);
        // Ctrl+Home goes to the file's first byte and Ctrl+End to its last; alone they go to the
        // row's ends, and moveCursor clamps an End past the file.
        case Qt::Key_Home: return moveCursor(toEnds ? 1 : rowStart, extend);
        case Qt::Key_End: return moveCursor(toEnds ? form_.shownLength() : rowStart + hexRowBytes - 1, extend);
        default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void HexViewWidget::copySelection(std::string (*form)(std::span<const std::uint8_t>)) {
    // The formatter turns the selected bytes into the text copied.
    copyText(QString::fromStdString(form(selection())));
}

void HexViewWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The copy entries are disabled while nothing is selected.
    const bool selected = !selection().empty();
    menu.addAction("Copy as Hex", [this] { copySelection(hexCopy); })->setEnabled(selected);
    menu.addAction("Copy as Text", [this] { copySelection(textCopy); })->setEnabled(selected);
    menu.addAction("Copy as C Array", [this] { copySelection(cArrayCopy); })->setEnabled(selected);
    menu.addSeparator();
    QAction* whole = menu.addAction("Whole File", [this] { setWholeFile(!whole_); });
    whole->setCheckable(true);
    whole->setChecked(whole_);
    menu.exec(event->globalPos());
}

}  // namespace son::qt
