// Draws a folder list row indented by its depth. The row's text stays the bare folder name, so
// typing a name in the list finds it.
#pragma once

#include <QStyledItemDelegate>

namespace son::qt {

// The item data role that holds a row's depth.
inline constexpr int depthRole = Qt::UserRole + 1;

class FolderRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    [[nodiscard]] static int indentOf(const QStyleOptionViewItem& option, const QModelIndex& index);
};

}  // namespace son::qt
