// The Differences tab: the last comparison as a table (field, A, B, position) under the two
// files' names (their paths in the tooltip), filtered by words typed over it and sorted by any column; the whole difference
// in each row's tooltip. A row chosen goes to the form; the row the form chooses (F6, Shift+F6)
// is the current one, wherever the sorting puts it.
#pragma once

#include <QMetaObject>
#include <QString>

#include <cstdint>

#include "app/qt/panel_view.h"
#include "toolkit/controls.h"

class QLineEdit;
class QSortFilterProxyModel;
class QTreeView;

namespace son::qt {

class DifferencesModel;
class ElidedLabel;
class WatchedPage;

class DifferencesView final : public PanelView {
public:
    explicit DifferencesView(Forward forward);
    ~DifferencesView() override;
    DifferencesView(const DifferencesView&) = delete;
    DifferencesView& operator=(const DifferencesView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Differences"; }
    bool sync(const SongForm& form) override;
    // Larger or smaller, the columns are fitted again to the rows then in sight.
    void placedAt(ViewPlace /*where*/) override { fitColumns(); }

private:
    void build();
    void show(const SongForm& form);
    void showFiles(const SongForm& form);
    void fitColumns();
    void showCount();

    WatchedPage* page_;
    Forward forward_;
    const SongForm* form_ = nullptr;  // the form last synced, which outlives the view
    // Made when the tab is first seen.
    ElidedLabel* files_ = nullptr;
    QString names_;
    QLineEdit* filter_ = nullptr;
    QTreeView* table_ = nullptr;
    DifferencesModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QMetaObject::Connection chosen_;
    tk::ChangeWatch watch_;
    std::uint64_t rowsShown_ = 0;
    bool syncing_ = false;
};

}  // namespace son::qt
