/*
 * Shows the form's differences between the file shown (A) and a compared file (B) as a table that
 * can be filtered and sorted. sync records the form and, when the difference list changes, reports
 * whether its rows are new so the window can bring the tab forward, which builds it. show rebuilds
 * the model only when the rows' revision moves, then mirrors the list's chosen row. A row chosen
 * in the table is forwarded as a click on the difference list; syncing_ keeps show's own choice
 * from going back. The filter matches words in any column, ignoring case, and the label above
 * counts the rows it keeps.
 */
#include "app/qt/differences_view.h"

#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

#include "app/qt/display_text.h"
#include "app/qt/elided_label.h"
#include "app/qt/local_path.h"
#include "app/qt/watched_page.h"
#include "app/song_form.h"
#include "views/difference_table.h"

namespace son::qt {

// The rows as the table shows them, made display text once per comparison; the position column
// sorts in the first file's order, the others by their words.
class DifferencesModel : public QAbstractTableModel {
public:
    explicit DifferencesModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Each row's cells and tooltip are made text here, so data only hands them out.
    void show(const std::vector<DifferenceRow>& rows, const QString& a, const QString& b) {
        beginResetModel();
        rows_.clear();
        rows_.reserve(rows.size());
        for (const DifferenceRow& row : rows) {
            rows_.push_back({{displayText(row.field, LineEnds::none), displayText(row.a, LineEnds::none),
                              displayText(row.b, LineEnds::none), QString::fromStdString(row.position)},
                             plainToolTip(displayText(row.whole, LineEnds::none))});
        }
        a_ = a;
        b_ = b;
        endResetModel();
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(differenceColumns.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        const bool position = index.column() == positionColumn;
        switch (role) {
            case Qt::DisplayRole: return row.cells[static_cast<std::size_t>(index.column())];
            case Qt::ToolTipRole: return row.tip;
            // The model's own row index is the first file's order, so position sorts by it rather
            // than by its text.
            case Qt::UserRole: return position ? QVariant(index.row()) : QVariant(row.cells[static_cast<std::size_t>(index.column())]);
            default: return {};
        }
    }
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
        const QString name = differenceColumns[static_cast<std::size_t>(section)];
        // Columns 1 and 2 hold A and B: their headers add the file's name, and their tooltips give
        // the whole path.
        const QString& file = section == 1 ? a_ : section == 2 ? b_ : QString();
        if (role == Qt::DisplayRole) return file.isEmpty() ? name : name + ": " + QFileInfo(file).fileName();
        if (role == Qt::ToolTipRole && !file.isEmpty()) return plainToolTip(file);
        return {};
    }

    // The last of the four cells a row holds; fitColumns sizes only the columns before it.
    static constexpr int positionColumn = 3;

private:
    struct Row {
        std::array<QString, differenceColumns.size()> cells;
        QString tip;
    };
    std::vector<Row> rows_;
    QString a_, b_;
};

DifferencesView::DifferencesView(Forward forward) : page_(new WatchedPage), forward_(std::move(forward)) {
    page_->setObjectName("differencesPage");
    // Building is all a showing does: the rows come from sync through form_.
    page_->onShow = [this] { build(); };
}

// The table is made when the tab is first seen: a comparison brings it forward.
void DifferencesView::build() {
    if (table_ != nullptr) return;
    files_ = new ElidedLabel;
    filter_ = new QLineEdit;
    table_ = new QTreeView;
    model_ = new DifferencesModel(page_);
    sorted_ = new QSortFilterProxyModel(page_);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(Qt::UserRole);
    // Column -1 makes the filter look in every column.
    sorted_->setFilterKeyColumn(-1);
    sorted_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    files_->setObjectName("differenceFiles");
    files_->setTextFormat(Qt::PlainText);
    filter_->setObjectName("differenceFilter");
    filter_->setPlaceholderText("Filter: words in any column");
    filter_->setClearButtonEnabled(true);
    filter_->setAccessibleName("filter the differences");
    QObject::connect(filter_, &QLineEdit::textChanged, sorted_, [this](const QString& words) {
        sorted_->setFilterFixedString(words);
        // The count in the label follows each change of filter.
        showCount();
    });

    table_->setObjectName("differenceTable");
    table_->setAccessibleName("differences");
    table_->setModel(sorted_);
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    table_->setAllColumnsShowFocus(true);
    // Unsorted until a header is clicked: the first file's order.
    table_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);

    // The names and the filter share a line: in the panel's tab the rows need the height.
    auto* top = new QHBoxLayout;
    top->addWidget(files_, 1);
    top->addWidget(filter_, 1);
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(table_, 1);

    chosen_ = QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, table_,
                               [this](const QModelIndex& current) {
                                   const int row = sorted_->mapToSource(current).row();
                                   if (syncing_ || row < 0) return;
                                   forward_([row](SongForm& form) {
                                       // A difference already chosen in the form is not clicked
                                       // again.
                                       if (row != form.state().difference) form.differenceList.click(row);
                                   });
                               });
    // A sync that came before the table existed is caught up with here.
    if (form_ != nullptr) show(*form_);
}

// The widgets go with the window that holds them, after this view: they tell it nothing more.
DifferencesView::~DifferencesView() {
    QObject::disconnect(chosen_);
    page_->onShow = nullptr;
}

QWidget* DifferencesView::widget() { return page_; }

void DifferencesView::showFiles(const SongForm& form) {
    const std::string& b = form.state().comparedPath;
    if (form.state().differences.empty() || form.shown() == nullptr) {
        // With no differences to show, the hint appears only when nothing has been compared; a
        // comparison that found none leaves the label empty.
        const QString hint = b.empty() ? "File > Compare With\u2026 (Ctrl+K) lists here, field by field, what the file shown "
                                         "(A) holds otherwise than another (B)."
                                       : "";
        // An empty names_ stops showCount from overwriting the hint.
        names_.clear();
        files_->setText(hint);
        files_->setToolTip(hint.isEmpty() ? QString() : plainToolTip(hint));
        model_->show({}, {}, {});
        return;
    }
    const QString a = qtPath(form.shown()->path()), other = qtPath(b);
    names_ = "A: " + QFileInfo(a).fileName() + "  B: " + QFileInfo(other).fileName();
    files_->setToolTip(plainToolTip("A: " + a + "\nB: " + other));
    model_->show(differenceRows(form.state().differences), a, other);
    showCount();
    fitColumns();
}

// The names, and how many rows the filter keeps where it hides some.
void DifferencesView::showCount() {
    if (names_.isEmpty()) return;
    const int kept = sorted_->rowCount(), all = model_->rowCount();
    // For example "A: one.mid  B: two.mid (3 of 10 shown)", or the names alone when nothing is
    // hidden.
    files_->setText(kept == all ? names_ : QString("%1 (%2 of %3 shown)").arg(names_).arg(kept).arg(all));
}

// Each column as wide as its header and the rows in sight, once the table has its new room; the
// position takes the rest.
void DifferencesView::fitColumns() {
    if (table_ == nullptr) return;
    QMetaObject::invokeMethod(table_, [table = table_] {
        for (int column = 0; column < DifferencesModel::positionColumn; ++column) table->resizeColumnToContents(column);
    }, Qt::QueuedConnection);
}

bool DifferencesView::sync(const SongForm& form) {
    form_ = &form;
    const tk::ListBox& rows = form.differenceList;
    if (!watch_.changed(rows)) return false;
    // Rows new since they were last shown: the window brings the tab forward, which makes it.
    const bool fresh = rowsShown_ != rows.rowsRevision() && rows.listCount() > 0;
    if (table_ != nullptr) show(form);
    return fresh;
}

void DifferencesView::show(const SongForm& form) {
    const tk::ListBox& rows = form.differenceList;
    syncing_ = true;
    // A change of chosen row alone leaves the model as it is; only new rows rebuild it.
    if (rowsShown_ != rows.rowsRevision()) {
        showFiles(form);
        rowsShown_ = rows.rowsRevision();
    }
    const QModelIndex chosen = sorted_->mapFromSource(model_->index(rows.listIndex(), 0));
    table_->setCurrentIndex(chosen);
    if (chosen.isValid()) table_->scrollTo(chosen);
    syncing_ = false;
}

}  // namespace son::qt
