/*
 * Shows the file list's folder as a sortable table, one row per file, with each row's other cells
 * filled in as a FolderCatalog reports them made. sync takes the folder, the names and the chosen
 * index from the form's file list. A new folder relists the names at once and marks the catalog
 * stale; makeWhenSeen starts a catalog only while the page is visible. A timer then moves made
 * rows into the model until the catalog finishes, and the columns are fitted. A row chosen in the
 * table is forwarded to the file list, and syncing_ keeps showChosen's own choice from going back.
 */
#include "app/qt/catalog_view.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>
#include <functional>

#include "app/qt/display_text.h"
#include "app/qt/elided_label.h"
#include "app/qt/local_path.h"
#include "app/qt/watched_page.h"
#include "app/song_form.h"
#include "archive/folder_catalog.h"
#include "toolkit/chooser.h"

namespace son::qt {
namespace {

// How often the table takes the rows made in the meantime.
constexpr int followMs = 100;

}  // namespace

// A row a file, its name first; the other cells once its row is made. Numbers sort as numbers.
class CatalogModel : public QAbstractTableModel {
public:
    explicit CatalogModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Every row starts blank but for its escaped name, and its numbers stay at -1 until fill gives
    // them.
    void list(const std::vector<std::string>& names) {
        beginResetModel();
        rows_.assign(names.size(), Row{});
        for (std::size_t k = 0; k < names.size(); ++k) rows_[k].cells[nameColumn] = nameText(names[k]);
        endResetModel();
    }
    // An index past the rows listed is ignored.
    void fill(std::size_t k, const CatalogRow& made) {
        if (k >= rows_.size()) return;
        const auto cells = catalogCells(made);
        Row& row = rows_[k];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The name column keeps the text list gave it; the title is shown byte for byte, the
            // other cells as UTF-8 messages.
            if (c != nameColumn) row.cells[c] = c == titleColumn ? displayText(cells[c], LineEnds::none) : messageText(cells[c]);
        }
        // An empty length cell leaves the numbers at -1, so such a row still sorts before every
        // loaded song.
        if (!cells[lengthColumn].empty()) {
            row.numbers = {0, 0, made.seconds, static_cast<double>(made.bars), made.tempo, static_cast<double>(made.notes), 0};
        }
        // The whole row is reported changed, from the first column to the last.
        Q_EMIT dataChanged(index(static_cast<int>(k), 0), index(static_cast<int>(k), columnCount() - 1));
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(catalogColumns.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        const auto column = static_cast<std::size_t>(index.column());
        switch (role) {
            case Qt::DisplayRole: return row.cells[column];
            case Qt::ToolTipRole: return row.cells[column].isEmpty() ? QVariant() : QVariant(plainToolTip(row.cells[column]));
            case Qt::TextAlignmentRole: return numeric(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
            // UserRole is the proxy's sort role: the four numeric columns sort by value, the rest
            // by their text.
            case Qt::UserRole: return numeric(column) ? QVariant(row.numbers[column]) : QVariant(row.cells[column]);
            default: return {};
        }
    }
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
        return QString(catalogColumns[static_cast<std::size_t>(section)]);
    }

private:
    static bool numeric(std::size_t column) {
        return column == lengthColumn || column == barsColumn || column == tempoColumn || column == notesColumn;
    }
    struct Row {
        std::array<QString, catalogColumns.size()> cells;
        // A row not made, or of a song that did not load, sorts before every number.
        std::array<double, catalogColumns.size()> numbers{-1, -1, -1, -1, -1, -1, -1};
    };
    std::vector<Row> rows_;
};

// Only the page is made here; the first showing builds the table and starts the catalog.
CatalogView::CatalogView(Forward forward) : page_(new WatchedPage), forward_(std::move(forward)) {
    page_->setObjectName("catalogPage");
    page_->onShow = [this] {
        build();
        makeWhenSeen();
    };
}

// The table and its rows are made when the tab is first seen: most sessions never open it.
void CatalogView::build() {
    // Built once: later showings only call makeWhenSeen.
    if (table_ != nullptr) return;
    folder_ = new ElidedLabel;
    table_ = new QTreeView;
    // The timer, the model and the proxy are children of the page and go with it.
    follow_ = new QTimer(page_);
    model_ = new CatalogModel(page_);
    sorted_ = new QSortFilterProxyModel(page_);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(Qt::UserRole);
    folder_->setObjectName("catalogFolder");
    folder_->setTextFormat(Qt::PlainText);
    table_->setObjectName("catalogTable");
    table_->setAccessibleName("the songs of the folder");
    table_->setModel(sorted_);
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    table_->setAllColumnsShowFocus(true);
    // Unsorted until a header is clicked: the file list's order.
    table_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(folder_);
    layout->addWidget(table_, 1);
    follow_->setInterval(followMs);
    QObject::connect(follow_, &QTimer::timeout, page_, [this] { takeMade(); });
    // The connection is kept so the destructor can cut it before this view goes.
    chosen_ = QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, table_,
                               [this](const QModelIndex& current) {
                                   // The source row is the file list's index, whatever order the
                                   // proxy sorts in.
                                   const int row = sorted_->mapToSource(current).row();
                                   if (syncing_ || row < 0) return;
                                   forward_([row](SongForm& form) {
                                       // A row the file list already holds is not selected again.
                                       if (row != form.fileList.listIndex()) form.fileList.select(row);
                                   });
                               });
    // Catches up with whatever sync recorded before the table existed.
    listFolder();
    showChosen();
}

// The widgets go with the window that holds them, after this view: they tell it nothing more.
CatalogView::~CatalogView() {
    QObject::disconnect(chosen_);
    // follow_ is null when the page was never shown.
    if (follow_ != nullptr) follow_->stop();
    page_->onShow = nullptr;
}

QWidget* CatalogView::widget() { return page_; }

void CatalogView::listFolder() {
    // A catalog under way is dropped: its indices belong to the names listed before.
    catalog_.reset();
    model_->list(names_);
    folder_->setText(qtPath(path_));
    folder_->setToolTip(plainToolTip(qtPath(path_)));
}

void CatalogView::makeWhenSeen() {
    // Called both on showing and on sync, so a catalog is made only once the folder is new and the
    // tab is in sight.
    if (!stale_ || !page_->isVisible()) return;
    stale_ = false;
    std::vector<std::string> paths;
    for (const std::string& name : names_) paths.push_back(tk::joinPath(path_, name));
    catalog_ = std::make_unique<FolderCatalog>(std::move(paths));
    follow_->start();
}

// Polled every followMs milliseconds while a catalog runs.
void CatalogView::takeMade() {
    if (!catalog_) return follow_->stop();
    // finished is read before the rows are taken, so when it is true the take that follows holds
    // every last row.
    const bool finished = catalog_->finished();
    for (const auto& [k, row] : catalog_->takeMade()) model_->fill(k, row);
    if (!finished) return;
    catalog_.reset();
    follow_->stop();
    fitColumns();
}

// Each column as wide as its header and its rows in sight; a long title no wider than forty
// characters (its tooltip holds it whole).
void CatalogView::fitColumns() {
    if (table_ == nullptr) return;
    // Queued so the columns are measured after the view has taken in the rows just filled.
    QMetaObject::invokeMethod(table_, [table = table_] {
        for (int column = 0; column < table->model()->columnCount(); ++column) table->resizeColumnToContents(column);
        // With an average character width of 7 pixels, the title is held to 280.
        const int widest = table->fontMetrics().averageCharWidth() * 40;
        if (table->columnWidth(titleColumn) > widest) table->setColumnWidth(titleColumn, widest);
    }, Qt::QueuedConnection);
}

// The file list's choice is the current row.
void CatalogView::showChosen() {
    syncing_ = true;
    // A chosen row of -1, or past the rows, gives an invalid index and leaves no current row.
    const QModelIndex chosen = sorted_->mapFromSource(model_->index(chosenRow_, 0));
    table_->setCurrentIndex(chosen);
    if (chosen.isValid()) table_->scrollTo(chosen);
    syncing_ = false;
}

bool CatalogView::sync(const SongForm& form) {
    const tk::FileList& files = form.fileList;
    // Nothing to do while the file list is unchanged; sync never asks for the tab to come forward.
    if (!watch_.changed(files)) return false;
    chosenRow_ = files.listIndex();
    if (files.path() != path_ || files.names() != names_) {
        path_ = files.path();
        names_ = files.names();
        // Set even before the table exists, so the first showing makes the catalog.
        stale_ = true;
        if (table_ == nullptr) return false;
        listFolder();
        makeWhenSeen();
    }
    if (table_ != nullptr) showChosen();
    return false;
}

}  // namespace son::qt
