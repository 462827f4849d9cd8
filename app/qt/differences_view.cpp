#include "app/qt/differences_view.h"

#include <QListWidget>

#include "app/qt/display_text.h"
#include "app/song_form.h"

namespace son::qt {

DifferencesView::DifferencesView(Forward forward) : list_(new QListWidget) {
    list_->setObjectName("differenceList");
    list_->setAccessibleName("differences");
    chosen_ = QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this, forward = std::move(forward)](int row) {
        if (syncing_ || row < 0) return;
        forward([row](SongForm& form) {
            if (row != form.state().difference) form.differenceList.click(row);
        });
    });
}

// The list goes with the window that holds it, after this view: it tells this view nothing more.
DifferencesView::~DifferencesView() { QObject::disconnect(chosen_); }

QWidget* DifferencesView::widget() { return list_; }

bool DifferencesView::sync(const SongForm& form) {
    const tk::ListBox& rows = form.differenceList;
    if (!watch_.changed(rows)) return false;
    syncing_ = true;
    bool fresh = false;
    if (list_->count() != rows.listCount() || rowsShown_ != rows.rowsRevision()) {
        list_->clear();
        // A row may be wider than the panel: its tooltip holds it whole, as plain text.
        for (const std::string& row : rows.rows()) {
            auto* item = new QListWidgetItem(QString::fromStdString(row), list_);
            item->setToolTip(plainToolTip(item->text()));
        }
        rowsShown_ = rows.rowsRevision();
        fresh = rows.listCount() > 0;
    }
    list_->setCurrentRow(rows.listIndex());
    syncing_ = false;
    return fresh;
}

}  // namespace son::qt
