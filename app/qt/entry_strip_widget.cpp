/*
 * Draws a strip of entry blocks aligned with the piano roll's notes, mapping every x through the
 * roll's scene and viewport so the blocks scroll and zoom with them. refresh takes the blocks and
 * sets the strip's height from them and the page; paintEvent takes them again because the scene
 * may have changed. A click on a block chooses its entry, a click elsewhere plays on, and a drag
 * past the start distance makes a loop between two ticks. The chosen entry, play tick and loop are
 * pushed in from outside, and each callback is called only when set.
 */
#include "app/qt/entry_strip_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/qt/display_text.h"
#include "app/qt/ground.h"
#include "app/qt/piano_roll_widget.h"

namespace son::qt {
namespace {

constexpr double textPadding = 3;

}  // namespace

EntryStripWidget::EntryStripWidget(const PianoRollWidget& roll,
                                   std::function<std::vector<roll::EntryBlock>(const roll::Scene&)> blocksOf, QWidget* parent)
    : QWidget(parent), roll_(roll), blocksOf_(std::move(blocksOf)) {
    setMouseTracking(true);
    setFixedHeight(static_cast<int>(roll::blockLaneHeight));
}

void EntryStripWidget::refresh() {
    blocks_ = blocksOf_(roll_.scene());
    // Every lane is scaled alike: with a page 400 high the room is 100, so a natural height of 160
    // is drawn at 100 with laneScale_ 0.625.
    const double natural = std::max(roll::blockLaneHeight, roll::blocksHeight(blocks_));
    // Before fitTo gives a page height, the strip takes its natural height.
    const double room = pageHeight_ > 0 ? std::max(roll::blockLaneHeight / 2, pageHeight_ / 4.0) : natural;
    const double height = std::min(natural, room);
    laneScale_ = height / natural;
    setFixedHeight(static_cast<int>(height));
    update();
}

void EntryStripWidget::fitTo(int pageHeight) {
    if (pageHeight == pageHeight_) return;
    pageHeight_ = pageHeight;
    refresh();
}

void EntryStripWidget::setChosen(int entry) {
    chosen_ = entry;
    update();
}

void EntryStripWidget::setPlayTick(std::optional<std::int32_t> tick) {
    playTick_ = tick;
    update();
}

void EntryStripWidget::setLoop(std::optional<Loop> loop) {
    if (loop == loop_) return;
    loop_ = loop;
    update();
}

// Strip x becomes the roll viewport's x, then scene x, then a tick.
std::int32_t EntryStripWidget::tickAt(double x) const { return roll::tickOfX(roll_.scene(), roll_.scenePoint({x - viewportLeft(), 0}).x()); }

// Where the roll's viewport starts, in the strip's own x.
double EntryStripWidget::viewportLeft() const {
    // Both positions are taken in the window's coordinates because the roll's viewport and the
    // strip are different widgets.
    return roll_.viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

double EntryStripWidget::stripX(double sceneX) const { return viewportLeft() + roll_.viewportPoint({sceneX, 0}).x(); }

QRectF EntryStripWidget::placed(const roll::EntryBlock& block) const {
    const double left = stripX(block.box.x);
    // x goes through the roll's scene-to-viewport mapping; y and height shrink by laneScale_.
    return {left, block.box.y * laneScale_, stripX(block.box.x + block.box.width) - left, block.box.height * laneScale_};
}

const roll::EntryBlock* EntryStripWidget::blockAt(QPointF point) const {
    const double x = point.x() - viewportLeft();
    // Over the keyboard or past the note view nothing is hit, matching the clip in paintEvent.
    if (x < roll_.scene().keyboard || x > roll_.noteView().width()) return nullptr;
    const auto hit = std::find_if(blocks_.begin(), blocks_.end(), [&](const roll::EntryBlock& b) { return placed(b).contains(point); });
    return hit == blocks_.end() ? nullptr : &*hit;
}

void EntryStripWidget::paintEvent(QPaintEvent*) {
    // The scene may have been laid out anew since: a zoom moves every block.
    blocks_ = blocksOf_(roll_.scene());
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    // Over the notes alone, not the keyboard or the legend: the blocks scroll with the notes.
    const double left = viewportLeft() + roll_.scene().keyboard;
    // Clipped from the keyboard's right edge to the note view's right edge.
    painter.setClipRect(QRectF(left, 0, viewportLeft() + roll_.noteView().width() - left, height()));
    for (const roll::EntryBlock& block : blocks_) {
        const QRectF box = placed(block);
        const bool chosen = block.entry == chosen_;
        painter.setPen(colours.color(QPalette::Mid));
        painter.setBrush(chosen ? colours.color(QPalette::Highlight) : block.entry == hovered_ ? colours.color(QPalette::Midlight)
                                                                                                : colours.color(QPalette::Button));
        painter.drawRect(box);
        // A lane too thin for a line of text shows the block alone; the pointer names it.
        if (box.height() < fontMetrics().height() - 2) continue;
        painter.setPen(colours.color(chosen ? QPalette::HighlightedText : QPalette::ButtonText));
        const QString words = displayText(roll::blockCaption(block), LineEnds::none);
        painter.drawText(box.adjusted(textPadding, 0, -textPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(words, Qt::ElideRight, static_cast<int>(box.width() - 2 * textPadding)));
    }
    // A loop being dragged is shaded in place of the one set.
    if (const std::optional<Loop> shaded = dragged_ ? dragged_ : loop_) {
        const double from = stripX(roll::xOfTick(roll_.scene(), std::min(shaded->first, shaded->second)));
        const double to = stripX(roll::xOfTick(roll_.scene(), std::max(shaded->first, shaded->second)));
        QColor band = colours.color(QPalette::Highlight);
        // An alpha of 90 out of 255 lets the blocks show through the band.
        band.setAlpha(90);
        painter.fillRect(QRectF(from, 0, to - from, height()), band);
    }
    if (playTick_) {
        const double x = stripX(roll::xOfTick(roll_.scene(), *playTick_));
        painter.setPen(QPen(qColour(roll::paintOn(groundOf(colours)).playCursor), 2));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

void EntryStripWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Only the press position is kept; the release decides between a loop, a choice and playing
    // on.
    pressX_ = event->position().x();
}

void EntryStripWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressX_) return QWidget::mouseReleaseEvent(event);
    pressX_.reset();
    // exchange both takes the dragged loop and clears it for the next press.
    if (const std::optional<Loop> loop = std::exchange(dragged_, std::nullopt)) {
        if (onLoop) onLoop(loop->first, loop->second);
    } else if (const roll::EntryBlock* block = blockAt(event->position())) {
        if (onChoose) onChoose(block->entry);
    } else if (onPlayOn) {
        onPlayOn();
    }
    update();
}

void EntryStripWidget::mouseMoveEvent(QMouseEvent* event) {
    // A drag starts once the pointer has moved the platform's start distance and then follows
    // every move.
    if (pressX_ && (dragged_ || std::abs(event->position().x() - *pressX_) >= QApplication::startDragDistance())) {
        // first is the pressed tick and may be later than second; painting orders them with min
        // and max.
        dragged_ = Loop{tickAt(*pressX_), tickAt(event->position().x())};
        update();
    }
    const roll::EntryBlock* block = blockAt(event->position());
    const int entry = block != nullptr ? block->entry : -1;
    // onHover is called only when the hovered entry changes.
    if (entry == hovered_) return;
    hovered_ = entry;
    update();
    if (onHover) onHover(block);
}

void EntryStripWidget::leaveEvent(QEvent*) {
    if (hovered_ < 0) return;
    hovered_ = -1;
    update();
    if (onHover) onHover(nullptr);
}

}  // namespace son::qt
