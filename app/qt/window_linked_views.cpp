// Linked views: the readout of what lies under the pointer, a row's record, a byte's row, go to.
#include "app/qt/main_window.h"

#include <QInputDialog>
#include <QListView>
#include <QStatusBar>

#include "app/qt/byte_map_widget.h"
#include "app/qt/display_text.h"

namespace son::qt {

// What lies under the pointer shows in the status bar while it stays there; a double-click or
// Enter on a row shows its record's bytes, a double-click on a byte its row.
void MainWindow::connectLinkedViews() {
    byteMap_->onHover = [this](std::optional<std::int64_t> position) {
        if (position) statusBar_->showMessage(displayText(form_.positionReadout(*position), LineEnds::none));
        if (!position) statusBar_->clearMessage();
    };
    byteMap_->onActivate = [this](std::int64_t position) { forward([&] { form_.showRowOf(position); }); };
    for (const BoundWidget& bound : bound_) {
        const auto* list = std::get_if<ListOf>(&bound.place->binding);
        if (list != nullptr && list->record != nullptr) linkList(qobject_cast<QListView*>(bound.widget), *list);
    }
}

void MainWindow::linkList(QListView* view, const ListOf& list) {
    const auto record = list.record;
    const auto show = list.showRecord;
    view->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::entered, this, [this, record](const QModelIndex& index) {
        const SongForm& form = form_;
        const auto range = (form.*record)(index.row());
        if (range) statusBar_->showMessage(displayText(form_.recordReadout(*range), LineEnds::none));
        if (!range) statusBar_->clearMessage();
    });
    // The member pointers are applied through a plain reference: GCC's vptr sanitizer misreads
    // this->form_.*pointer inside a nested lambda and stops the sanitizer build.
    connect(view, &QAbstractItemView::activated, this, [this, show](const QModelIndex& index) {
        SongForm& form = form_;
        const int row = index.row();
        forward([&form, show, row] { (form.*show)(row); });
    });
}

void MainWindow::showGoToDialog() {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName("goToDialog");
    dialog->setWindowTitle("Go to");
    dialog->setLabelText("A position (12345 or 0x3039) or a page (p12):");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString& text) { forward([&] { form_.goTo(text.trimmed().toStdString()); }); });
    dialog->open();
}

}  // namespace son::qt
