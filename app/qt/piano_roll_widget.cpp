// The piano roll's layout and handling: the zoom, the scrolling, fitting, the pointer and the
// wheel.
#include "app/qt/piano_roll_widget.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/qt/ground.h"

namespace son::qt {
namespace {

using roll::rulerHeight;

constexpr double zoomStep = 1.25;

int laneHeightOf(int viewportHeight) { return std::min(static_cast<int>(roll::velocityLaneHeight), viewportHeight / 4); }

}  // namespace

PianoRollWidget::PianoRollWidget(const tk::Picture<roll::Content>& content, const tk::Picture<roll::Mark>& mark,
                                 QWidget* parent)
    : QAbstractScrollArea(parent), content_(content), mark_(mark) {
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(static_cast<int>(zoom_.beatWidth));
    paint_ = &roll::paintOn(groundOf(palette()));
    layOut(zoom_, {}, {});
}

void PianoRollWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) paint_ = &roll::paintOn(groundOf(palette()));
    QAbstractScrollArea::changeEvent(event);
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

QSize PianoRollWidget::noteView() const { return noteViewOf(content_.content(), fontMetrics(), viewport()->size()); }

// The lane's height: its own, or a quarter of a small view, which the notes need more.
int PianoRollWidget::laneHeight() const { return laneHeightOf(viewport()->height()); }

QSize PianoRollWidget::noteViewOf(const roll::Content& content, const QFontMetrics& metrics, QSize viewport) {
    return viewport - QSize(legendWidthOf(content, metrics, viewport.width()), laneHeightOf(viewport.height()));
}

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
    // The same parts in another focus: the picture as it stands, only its colours anew; a hidden
    // roll's when it is seen.
    if (sameParts && !isVisible()) {
        relayoutPending_ = true;
        return;
    }
    if (sameParts) return layOut(zoom_, scenePoint({}), {});
    fitAsOpened();
}

roll::Zoom PianoRollWidget::zoomFor(const roll::Content& content, const Standing& standing) {
    const std::vector<roll::PartKey> parts = roll::partsOf(content);
    if (parts == standing.parts && !parts.empty()) return standing.zoom;
    const QSize room = noteViewOf(content, standing.metrics, standing.viewport);
    return roll::boundedZoom(roll::openingZoom(content, room.width(), room.height()));
}

void PianoRollWidget::takeScene(roll::Scene scene) {
    std::vector<roll::PartKey> parts = roll::partsOf(content_.content());
    const bool sameParts = parts == parts_ && !parts.empty();
    parts_ = std::move(parts);
    const QPoint kept(horizontalScrollBar()->value(), verticalScrollBar()->value());
    hovered_ = nullptr;
    scene_ = std::move(scene);
    zoom_ = scene_.zoom;
    if (!sameParts) {
        fitPending_ = false;
        fit_ = Fit::opening;
    }
    updateScrollBars();
    horizontalScrollBar()->setValue(sameParts ? kept.x() : 0);
    verticalScrollBar()->setValue(sameParts ? kept.y() : 0);
    viewport()->update();
}

// A hidden roll holds no picture: a pattern's is tens of thousands of boxes, laid out when the
// roll is seen, at the room it then has.
void PianoRollWidget::fitAsOpened() {
    if (isVisible()) return fitNewContent();
    fitPending_ = true;
    relayoutPending_ = false;
    hovered_ = nullptr;
    scene_ = {};
    updateScrollBars();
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
    if (fitPending_) {
        fitNewContent();
    } else if (relayoutPending_) {
        layOut(zoom_, scenePoint({}), {});
    }
    relayoutPending_ = false;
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

// The note under a point of the viewport: its box among the notes, or its bar in the lane.
const roll::NoteBox* PianoRollWidget::noteUnder(QPoint point) const {
    const QSize view = noteView();
    if (point.x() < scene_.keyboard || point.y() < rulerHeight || point.x() >= view.width()) return nullptr;
    const QPointF at = scenePoint(point);
    if (point.y() >= view.height()) {
        return point.y() < view.height() + laneHeight() ? roll::noteAtLane(scene_, at.x()) : nullptr;
    }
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

}  // namespace son::qt
