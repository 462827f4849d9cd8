#include "app/qt/rows_model.h"

#include "app/qt/display_text.h"

namespace son::qt {

RowsModel::RowsModel(const tk::ListBox& box, QObject* parent)
    : QAbstractListModel(parent), box_(box), shownRevision_(box.rowsRevision()), shownCount_(box.listCount()) {}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownCount_; }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= shownCount_ || index.row() >= box_.listCount()) {
        return {};
    }
    return displayText(box_.list(index.row()), LineEnds::none);
}

bool RowsModel::follow() {
    if (box_.rowsRevision() == shownRevision_) return false;
    beginResetModel();
    shownRevision_ = box_.rowsRevision();
    shownCount_ = box_.listCount();
    endResetModel();
    return true;
}

}  // namespace son::qt
