#include "app/qt/piano_roll_widget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/qt/display_text.h"

namespace son::qt {
namespace {

using roll::rulerHeight;

constexpr double zoomStep = 1.25;
constexpr int legendPadding = 4;
// A note's outline, darker than its fill (in percent, as QColor::darker takes it).
constexpr int outlineDarker = 133;

QColor colourOf(roll::Colour c, int alpha = 255) { return {c.red, c.green, c.blue, alpha}; }

QString legendText(const roll::LegendEntry& entry) {
    const QString track = QString("track %1: ").arg(entry.track) + displayText(entry.name, LineEnds::none);
    return entry.slot == 0 ? track : QString("slot %1, ").arg(entry.slot) + track;
}

}  // namespace

PianoRollWidget::PianoRollWidget(const tk::Picture<roll::Content>& content, const tk::Picture<roll::Mark>& mark,
                                 QWidget* parent)
    : QAbstractScrollArea(parent), content_(content), mark_(mark) {
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(static_cast<int>(zoom_.beatWidth));
    layOut(zoom_, {}, {});
}

QPointF PianoRollWidget::viewportPoint(QPointF point) const {
    return point - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPointF PianoRollWidget::scenePoint(QPointF point) const {
    return point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The picture laid out at a zoom, scrolled so that the scene point keeps its place in the view.
void PianoRollWidget::layOut(roll::Zoom zoom, QPointF keptScenePoint, QPointF atViewportPoint) {
    const roll::Zoom before = zoom_;
    zoom_ = roll::boundedZoom(zoom);
    hovered_ = nullptr;
    // The old picture goes before the new one is laid out: a pattern's may hold tens of thousands
    // of boxes, and two at once would double what the roll holds.
    scene_ = {};
    scene_ = roll::layOutRoll(content_.content(), zoom_);
    updateScrollBars();
    const double x = scene_.keyboard + (keptScenePoint.x() - scene_.keyboard) * zoom_.beatWidth / before.beatWidth;
    const double y = rulerHeight + (keptScenePoint.y() - rulerHeight) * zoom_.keyHeight / before.keyHeight;
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - atViewportPoint.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y - atViewportPoint.y())));
    viewport()->update();
}

// The legend's column: as wide as its longest line, at most a third of the view.
int PianoRollWidget::legendWidth() const {
    const std::vector<roll::ShownTrack>& tracks = content_.content().tracks;
    if (tracks.empty()) return 0;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const roll::ShownTrack& shown : tracks) {
        widest = std::max(widest, metrics.horizontalAdvance(legendText({{}, shown.slot, shown.notes.track, shown.name})));
    }
    const int swatch = metrics.height() - 4;
    return std::min(widest + swatch + 4 * legendPadding, viewport()->width() / 3);
}

QSize PianoRollWidget::noteView() const { return viewport()->size() - QSize(legendWidth(), 0); }

void PianoRollWidget::updateScrollBars() {
    const QSize view = noteView();
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(scene_.width)) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(scene_.height)) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(static_cast<int>(std::ceil(zoom_.keyHeight)));
}

void PianoRollWidget::refreshContent() {
    std::vector<roll::PartKey> parts = roll::partsOf(content_.content());
    const bool sameParts = parts == parts_ && !parts.empty();
    parts_ = std::move(parts);
    // The same parts in another focus: the picture as it stands, only its colours anew.
    if (sameParts) return layOut(zoom_, scenePoint({}), {});
    fitAsOpened();
}

void PianoRollWidget::fitAsOpened() {
    if (isVisible()) return fitNewContent();
    fitPending_ = true;
    layOut(zoom_, {}, {});
}

void PianoRollWidget::fitNewContent() {
    fitPending_ = false;
    fit_ = Fit::opening;
    layOut(roll::openingZoom(content_.content(), noteView().width(), noteView().height()), {}, {});
}

void PianoRollWidget::refreshMark() {
    const roll::Mark& mark = mark_.content();
    const auto marked = std::find_if(scene_.notes.begin(), scene_.notes.end(), [&mark](const roll::NoteBox& n) { return mark.marks(n); });
    if (marked != scene_.notes.end()) {
        const roll::Box& b = marked->box;
        const QRectF shown(scenePoint({scene_.keyboard, rulerHeight}), QSizeF(noteView()) - QSizeF(scene_.keyboard, rulerHeight));
        if (!shown.contains(QRectF(b.x, b.y, b.width, b.height))) {
            horizontalScrollBar()->setValue(static_cast<int>(b.x - scene_.keyboard - shown.width() / 4));
            verticalScrollBar()->setValue(static_cast<int>(b.y - rulerHeight - shown.height() / 2));
        }
    }
    viewport()->update();
}

void PianoRollWidget::setPlayTick(std::optional<std::int32_t> tick) {
    playTick_ = tick;
    if (tick) {
        // The cursor turns the page as it reaches the view's right edge.
        const double x = roll::xOfTick(scene_, *tick);
        const double left = horizontalScrollBar()->value() + scene_.keyboard;
        const double width = noteView().width() - scene_.keyboard;
        if (x < left || x > left + width - 8) horizontalScrollBar()->setValue(static_cast<int>(x - scene_.keyboard - width / 8));
    }
    viewport()->update();
}

void PianoRollWidget::zoomTime(int steps) {
    fit_ = Fit::none;
    const QPointF middle(noteView().width() / 2.0, noteView().height() / 2.0);
    layOut({zoom_.beatWidth * std::pow(zoomStep, steps), zoom_.keyHeight}, scenePoint(middle), middle);
}

void PianoRollWidget::zoomPitch(int steps) {
    fit_ = Fit::none;
    const QPointF middle(noteView().width() / 2.0, noteView().height() / 2.0);
    layOut({zoom_.beatWidth, zoom_.keyHeight * std::pow(zoomStep, steps)}, scenePoint(middle), middle);
}

void PianoRollWidget::fitToWindow() {
    fit_ = Fit::whole;
    layOut(roll::fittedZoom(content_.content(), noteView().width(), noteView().height()), {}, {});
}

// A fitted roll fits its new room; one the user zoomed keeps its zoom.
void PianoRollWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (fit_ == Fit::opening && !fitPending_) return fitNewContent();
    if (fit_ == Fit::whole) return fitToWindow();
    updateScrollBars();
}

void PianoRollWidget::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (fitPending_) fitNewContent();
}

void PianoRollWidget::wheelEvent(QWheelEvent* event) {
    const QPoint turn = event->angleDelta();
    const int delta = turn.y() != 0 ? turn.y() : turn.x();
    const Qt::KeyboardModifiers held = event->modifiers();
    if (held & Qt::ControlModifier) {
        // About the point under the pointer.
        const QPointF at = event->position();
        const double factor = std::pow(zoomStep, delta / 120.0);
        const roll::Zoom zoom = held & Qt::ShiftModifier ? roll::Zoom{zoom_.beatWidth, zoom_.keyHeight * factor}
                                                         : roll::Zoom{zoom_.beatWidth * factor, zoom_.keyHeight};
        fit_ = Fit::none;
        layOut(zoom, scenePoint(at), at);
        return event->accept();
    }
    if (held & Qt::ShiftModifier) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
        return event->accept();
    }
    QAbstractScrollArea::wheelEvent(event);
}

const roll::NoteBox* PianoRollWidget::noteUnder(QPoint point) const {
    if (point.x() < scene_.keyboard || point.y() < rulerHeight || point.x() >= noteView().width()) return nullptr;
    const QPointF at = scenePoint(point);
    return roll::noteAt(scene_, at.x(), at.y());
}

void PianoRollWidget::mouseMoveEvent(QMouseEvent* event) {
    const roll::NoteBox* note = noteUnder(event->position().toPoint());
    if (note == hovered_) return;
    hovered_ = note;
    if (onHover) onHover(note);
}

void PianoRollWidget::mousePressEvent(QMouseEvent* event) {
    const roll::NoteBox* note = noteUnder(event->position().toPoint());
    if (event->button() == Qt::LeftButton && note != nullptr && onChoose) onChoose(*note);
}

void PianoRollWidget::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    if (hovered_ == nullptr) return;
    hovered_ = nullptr;
    if (onHover) onHover(nullptr);
}

void PianoRollWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QSizeF view = noteView();
    painter.fillRect(viewport()->rect(), colourOf(roll::paint::background));
    const QRectF visible(scenePoint({scene_.keyboard, rulerHeight}), view - QSizeF(scene_.keyboard, rulerHeight));
    painter.save();
    painter.setClipRect(QRectF(scene_.keyboard, rulerHeight, visible.width(), visible.height()));
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    paintNotes(painter, visible);
    painter.restore();
    paintRuler(painter);
    paintKeyboard(painter);
    painter.fillRect(QRectF(0, 0, scene_.keyboard, rulerHeight), colourOf(roll::paint::ruler));
    paintLegend(painter);
}

// In scene coordinates: the black keys' rows, the beat and bar lines, the notes.
void PianoRollWidget::paintNotes(QPainter& painter, const QRectF& visible) {
    for (const roll::KeyRow& key : scene_.keys) {
        if (key.black) painter.fillRect(QRectF(scene_.keyboard, key.y, scene_.width - scene_.keyboard, zoom_.keyHeight), colourOf(roll::paint::blackKeyRow));
    }
    for (const roll::Box& band : scene_.bands) {
        painter.fillRect(QRectF(band.x, band.y, band.width, band.height), QBrush(colourOf(roll::paint::outOfRange), Qt::BDiagPattern));
    }
    painter.setPen(colourOf(roll::paint::beatLine));
    for (const double x : scene_.beats) painter.drawLine(QPointF(x, rulerHeight), QPointF(x, scene_.height));
    painter.setPen(colourOf(roll::paint::barLine));
    for (const roll::BarLine& bar : scene_.bars) painter.drawLine(QPointF(bar.x, 0), QPointF(bar.x, scene_.height));
    const roll::Mark& mark = mark_.content();
    paintBoxes(painter, visible);
    for (const roll::NoteBox& note : scene_.notes) {
        if (!mark.marks(note)) continue;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(note.box.x, note.box.y, note.box.width, note.box.height).adjusted(-1, -1, 1, 1));
    }
    if (playTick_) {
        const double x = roll::xOfTick(scene_, *playTick_);
        painter.setPen(QPen(QColor(220, 0, 0), 2));
        painter.drawLine(QPointF(x, 0), QPointF(x, scene_.height));
    }
}

// The notes in scene order, so that a later slot lies over an earlier one. Closed notes of one
// look in a row are drawn as one batch of rectangles, filled and outlined at once: a pattern of
// many slots holds tens of thousands of them.
void PianoRollWidget::paintBoxes(QPainter& painter, const QRectF& visible) {
    std::vector<QRectF> batch;
    const auto flush = [&] {
        if (!batch.empty()) painter.drawRects(batch.data(), static_cast<int>(batch.size()));
        batch.clear();
    };
    std::optional<roll::Colour> batchFill;
    for (const roll::NoteBox& note : scene_.notes) {
        const QRectF box(note.box.x, note.box.y, note.box.width, note.box.height);
        if (!box.intersects(visible)) continue;
        const QColor fill = colourOf(note.fill);
        if (note.open) {
            flush();
            batchFill.reset();
            painter.setBrush(Qt::NoBrush);
            QLinearGradient fade(box.topLeft(), box.topRight());
            fade.setColorAt(0.6, fill);
            fade.setColorAt(1, colourOf(note.fill, 0));
            painter.fillRect(box, fade);
            painter.setPen(fill.darker(outlineDarker));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            continue;
        }
        if (batchFill != note.fill) {
            flush();
            batchFill = note.fill;
            painter.setPen(fill.darker(outlineDarker));
            painter.setBrush(fill);
        }
        // Short notes close together fall on the same pixels once zoomed out: each is drawn once.
        const QRectF outline = box.adjusted(0, 0, -1, -1);
        if (batch.empty() || batch.back().toRect() != outline.toRect()) batch.push_back(outline);
    }
    flush();
    painter.setBrush(Qt::NoBrush);
}

void PianoRollWidget::paintRuler(QPainter& painter) {
    painter.save();
    painter.setClipRect(QRectF(scene_.keyboard, 0, noteView().width() - scene_.keyboard, rulerHeight));
    painter.translate(-horizontalScrollBar()->value(), 0);
    painter.fillRect(QRectF(scene_.keyboard, 0, scene_.width, rulerHeight), colourOf(roll::paint::ruler));
    painter.setPen(colourOf(roll::paint::keyText));
    for (const roll::BarLine& bar : scene_.bars) {
        painter.drawLine(QPointF(bar.x, 0), QPointF(bar.x, rulerHeight));
        painter.drawText(QRectF(bar.x + 2, 0, 60, rulerHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar.bar));
    }
    painter.setPen(colourOf(roll::paint::barLine));
    for (const roll::BeatNumber& beat : scene_.beatNumbers) {
        painter.drawText(QRectF(beat.x + 2, 0, roll::numberedBeatWidth, rulerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(beat.text));
    }
    painter.restore();
}

void PianoRollWidget::paintKeyboard(QPainter& painter) {
    painter.save();
    painter.setClipRect(QRectF(0, rulerHeight, scene_.keyboard, viewport()->height() - rulerHeight));
    painter.translate(0, -verticalScrollBar()->value());
    QFont small = font();
    small.setPixelSize(static_cast<int>(std::clamp(zoom_.keyHeight, 6.0, 10.0)));
    painter.setFont(small);
    for (const roll::KeyRow& key : scene_.keys) {
        const QRectF row(0, key.y, scene_.keyboard, zoom_.keyHeight);
        painter.fillRect(row, colourOf(key.black ? roll::paint::blackKey : roll::paint::whiteKey));
        painter.setPen(colourOf(roll::paint::beatLine));
        painter.drawLine(row.bottomLeft(), row.bottomRight());
        if (key.name.empty()) continue;
        painter.setPen(colourOf(key.black ? roll::paint::blackKeyText : roll::paint::keyText));
        painter.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(key.name));
    }
    painter.restore();
}

// The slots and their tracks in the column at the right, beside the notes; a line too long for
// the column ends in an ellipsis.
void PianoRollWidget::paintLegend(QPainter& painter) {
    if (scene_.legend.empty()) return;
    const QFontMetrics metrics(font());
    const int row = metrics.height();
    const int swatch = row - 4;
    const int left = noteView().width();
    const QRect column(left, 0, viewport()->width() - left, viewport()->height());
    painter.fillRect(column, colourOf(roll::paint::ruler));
    painter.setPen(colourOf(roll::paint::barLine));
    painter.drawLine(column.topLeft(), column.bottomLeft());
    const int textWidth = column.width() - swatch - 3 * legendPadding;
    int y = static_cast<int>(rulerHeight) + legendPadding;
    for (const roll::LegendEntry& entry : scene_.legend) {
        painter.fillRect(QRect(left + legendPadding, y + 2, swatch, swatch), colourOf(entry.colour));
        painter.setPen(colourOf(roll::paint::keyText));
        painter.drawText(QRect(left + 2 * legendPadding + swatch, y, textWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(legendText(entry), Qt::ElideRight, textWidth));
        y += row;
    }
}

}  // namespace son::qt
