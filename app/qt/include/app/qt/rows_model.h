// The rows of a list box as a Qt model. A row is turned into display text only when a view asks
// for it, so a list of 2,000 events costs the window the rows it shows, not all of them, and a new
// set of rows is one model reset.
#pragma once

#include <QAbstractListModel>

#include "toolkit/controls.h"

namespace son::qt {

class RowsModel : public QAbstractListModel {
public:
    RowsModel(const tk::ListBox& box, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // Takes the box's rows when they changed since the last call; returns whether they did.
    bool follow();

private:
    const tk::ListBox& box_;
    std::uint64_t shownRevision_ = 0;
    // The count the views were told of: until the next follow(), the box may hold other rows.
    int shownCount_ = 0;
};

}  // namespace son::qt
