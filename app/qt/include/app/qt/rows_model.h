// The rows of a list box as a Qt model. A row is turned into display text only when a view asks
// for it, so a list of 2,000 events costs the window the rows it shows, not all of them, and a new
// set of rows is one model reset.
#pragma once

#include <QAbstractListModel>

#include <functional>
#include <string>

#include "toolkit/controls.h"

namespace son::qt {

class RowsModel : public QAbstractListModel {
public:
    // A row's note, if the rows have notes: a row with one shows in grey, the note as its tooltip.
    using RowNote = std::function<std::string(int row)>;
    RowsModel(const tk::ListBox& box, RowNote note, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // Takes the box's rows when they changed since the last call; returns whether they did.
    bool follow();
    // The row that sounds while the music plays, on a background of its own; -1 for none.
    void setPlayingRow(int row);
    [[nodiscard]] int playingRow() const { return playingRow_; }

private:
    const tk::ListBox& box_;
    RowNote note_;
    std::uint64_t shownRevision_ = 0;
    // The count the views were told of: until the next follow(), the box may hold other rows.
    int shownCount_ = 0;
    int playingRow_ = -1;
};

}  // namespace son::qt
