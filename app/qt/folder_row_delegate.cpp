#include "app/qt/folder_row_delegate.h"

#include <QFontMetrics>

namespace son::qt {

// Two character widths a level, as the list was drawn with leading blanks before.
int FolderRowDelegate::indentOf(const QStyleOptionViewItem& option, const QModelIndex& index) {
    return index.data(depthRole).toInt() * 2 * option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
}

void FolderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem indented = option;
    indented.rect.adjust(indentOf(option, index), 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize FolderRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(option, index), 0);
}

}  // namespace son::qt
