/*
 * Serves a list box's rows to a Qt list view. It holds the revision and row count it last showed,
 * so the view's row count changes only in the reset that follow makes when the box's revision
 * moves on. Row text is read live from the box. Only the rows that gain or lose the playing tint
 * are repainted.
 */
#include "app/qt/rows_model.h"

#include <QBrush>
#include <QGuiApplication>

#include "app/qt/display_text.h"
#include "app/qt/ground.h"

namespace son::qt {
namespace {

// The shades of the desktop's ground, for the few roles that colour a row.
const ViewShades& shades() { return shadesOn(groundOf(QGuiApplication::palette())); }

}  // namespace

RowsModel::RowsModel(const tk::ListBox& box, RowNote note, QObject* parent)
    : QAbstractListModel(parent), box_(box), note_(std::move(note)), shownRevision_(box.rowsRevision()), shownCount_(box.listCount()) {}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownCount_; }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    // Two counts bound the row: the view knows shownCount_ rows until follow resets it, and the
    // box may already hold fewer.
    if (!index.isValid() || index.row() >= shownCount_ || index.row() >= box_.listCount()) return {};
    if (role == Qt::DisplayRole) return displayText(box_.list(index.row()), LineEnds::none);
    // The row that sounds is tinted apart from the selection's colour; a noted row is greyed.
    if (role == Qt::BackgroundRole) return index.row() == playingRow_ ? QVariant(QBrush(qColour(shades().playing))) : QVariant();
    const bool styled = role == Qt::ToolTipRole || role == Qt::ForegroundRole;
    const std::string note = styled && note_ ? note_(index.row()) : std::string();
    if (note.empty()) return {};
    if (role == Qt::ToolTipRole) return plainToolTip(QString::fromStdString(note));
    return QBrush(qColour(shades().quietText));
}

void RowsModel::setPlayingRow(int row) {
    if (row == playingRow_) return;
    const int before = playingRow_;
    playingRow_ = row;
    // The old and the new playing row both repaint. Minus one, meaning no row, fails the range
    // check and is skipped.
    for (const int changed : {before, row}) {
        if (changed >= 0 && changed < shownCount_) Q_EMIT dataChanged(index(changed), index(changed), {Qt::BackgroundRole});
    }
}

bool RowsModel::follow() {
    if (box_.rowsRevision() == shownRevision_) return false;
    beginResetModel();
    playingRow_ = -1;
    shownRevision_ = box_.rowsRevision();
    shownCount_ = box_.listCount();
    endResetModel();
    return true;
}

}  // namespace son::qt
