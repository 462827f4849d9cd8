/*
 * A list view that paints a hint over an empty model and can carry a heading label in a strip
 * above its viewport.
 */
#include "app/qt/hinted_list_view.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace son::qt {

void HintedListView::setHint(const QString& hint) {
    hint_ = hint;
    // The hint is painted in paintEvent, so the viewport is repainted at once.
    viewport()->update();
}

void HintedListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    // The hint is painted after the list, and only when there is a hint, a model, and no rows in
    // it.
    if (hint_.isEmpty() || model() == nullptr || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     hint_);
}

void HintedListView::setHeading(const QString& heading) {
    // The label is made on the first call and kept as a child of the view; later calls only change
    // its text.
    if (heading_ == nullptr) {
        heading_ = new QLabel(this);
        heading_->setObjectName("heading");
        heading_->setTextFormat(Qt::PlainText);
        heading_->setBackgroundRole(QPalette::Button);
        heading_->setAutoFillBackground(true);
    }
    heading_->setText(heading);
    // Placing it reserves the strip above the viewport.
    placeHeading();
}

void HintedListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The heading's width follows the view's.
    placeHeading();
}

// The heading follows the list's font as the view zooms.
void HintedListView::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) placeHeading();
}

void HintedListView::placeHeading() {
    if (heading_ == nullptr) return;
    const int height = fontMetrics().height() + 2;
    // The viewport is pushed down by the font's height plus 2 pixels, making room for the heading
    // across the top.
    setViewportMargins(0, height, 0, 0);
    const QRect inside = contentsRect();
    heading_->setGeometry(inside.left(), inside.top(), inside.width(), height);
    // Where an item's text starts in its row.
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    heading_->setContentsMargins(textMargin, 0, 0, 0);
}

}  // namespace son::qt
