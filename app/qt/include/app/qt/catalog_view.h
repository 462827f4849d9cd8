// The Catalogue tab: the file list's songs as a table with what each holds (title, length, bars,
// tempo, notes, and whether it opens), made in the background once the tab is seen and filled in
// as each row is made; sorted by any column; a row chosen opens its song, as in the file list,
// and the song the file list shows is the current row.
#pragma once

#include <QMetaObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "app/qt/panel_view.h"
#include "toolkit/controls.h"

class QSortFilterProxyModel;
class QTimer;
class QTreeView;

namespace son {
class FolderCatalog;
}

namespace son::qt {

class CatalogModel;
class ElidedLabel;
class WatchedPage;

class CatalogView final : public PanelView {
public:
    explicit CatalogView(Forward forward);
    ~CatalogView() override;
    CatalogView(const CatalogView&) = delete;
    CatalogView& operator=(const CatalogView&) = delete;

    [[nodiscard]] QWidget* widget() override;
    [[nodiscard]] QString name() const override { return "Catalogue"; }
    bool sync(const SongForm& form) override;
    void placedAt(ViewPlace /*where*/) override { fitColumns(); }

private:
    void build();
    void listFolder();
    void makeWhenSeen();
    void takeMade();
    void fitColumns();
    void showChosen();

    WatchedPage* page_;
    Forward forward_;
    // Made when the tab is first seen.
    ElidedLabel* folder_ = nullptr;
    QTreeView* table_ = nullptr;
    CatalogModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTimer* follow_ = nullptr;
    QMetaObject::Connection chosen_;
    tk::ChangeWatch watch_;
    std::string path_;
    std::vector<std::string> names_;
    int chosenRow_ = -1;
    std::unique_ptr<FolderCatalog> catalog_;
    bool stale_ = false;  // the rows wait for the tab to be seen
    bool syncing_ = false;
};

}  // namespace son::qt
