#include "app/qt/hinted_list_view.h"

#include <QPainter>

namespace son::qt {

void HintedListView::setHint(const QString& hint) {
    hint_ = hint;
    viewport()->update();
}

void HintedListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (hint_.isEmpty() || model() == nullptr || model()->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     hint_);
}

}  // namespace son::qt
