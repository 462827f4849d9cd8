// Linked views: the readout of what lies under the pointer, a row's record, a byte's row, go to.
#include "app/qt/main_window.h"

#include <QInputDialog>

#include <algorithm>
#include <QLabel>
#include <QListView>

#include "app/qt/byte_map_widget.h"
#include "app/qt/hex_view.h"
#include "app/qt/hex_view_widget.h"
#include "app/qt/display_text.h"

namespace son::qt {

// What lies under the pointer shows in the status bar while it stays there; a double-click or
// Enter on a row shows its record's bytes, a double-click on a byte its row.
void MainWindow::connectLinkedViews() {
    byteMap_->onHover = [this](std::optional<std::int64_t> position) {
        showReadout(position ? form_.positionReadout(*position) : std::string());
        // The hex view and the map show one file: the pointer on a byte in one frames it in the
        // other.
        hex_->bytes().setLinkedHover(position);
    };
    byteMap_->onActivate = [this](std::int64_t position) { forward([&] { form_.showRowOf(position); }); };
    for (const BoundWidget& bound : bound_) {
        const auto* list = std::get_if<ListOf>(&bound.place->binding);
        if (list != nullptr && list->record != nullptr) linkList(qobject_cast<QListView*>(bound.widget), *list);
    }
}

// The readout field says what lies under the pointer; the whole of a long one is its tooltip.
void MainWindow::showReadout(const std::string& text) {
    readout_->setText(displayText(text, LineEnds::none));
    readout_->setToolTip(text.empty() ? QString() : plainToolTip(readout_->text()));
    readout_->setVisible(!text.empty());
}

void MainWindow::linkList(QListView* view, const ListOf& list) {
    const auto record = list.record;
    const auto show = list.showRecord;
    view->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::entered, this, [this, record](const QModelIndex& index) {
        const SongForm& form = form_;
        const auto range = (form.*record)(index.row());
        showReadout(range ? form_.recordReadout(*range) : std::string());
    });
    // The member pointers are applied through a plain reference: GCC's vptr sanitizer misreads
    // this->form_.*pointer inside a nested lambda and stops the sanitizer build.
    connect(view, &QAbstractItemView::activated, this, [this, show](const QModelIndex& index) {
        SongForm& form = form_;
        const int row = index.row();
        forward([&form, show, row] { (form.*show)(row); });
    });
}

// A question of one line, asked without blocking; the answer goes to use.
void MainWindow::askForText(const char* name, const QString& title, const QString& question,
                            std::function<void(const QString&)> use) {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setLabelText(question);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QInputDialog::textValueSelected, this, std::move(use));
    dialog->open();
}

// The song's texts are 8-bit, one character a byte, as they show: what is typed is looked for as
// the same characters.
void MainWindow::showFindDialog() {
    askForText("findDialog", "Find", "Text in the arrangement, pattern and track names, listed events and text blocks:",
               [this](const QString& text) {
                   const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
                   const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
                   forward([&] { form_.find(bytes.toStdString()); });
               });
}

void MainWindow::showGoToDialog() {
    askForText("goToDialog", "Go to", "A position (12345), an offset (0x3038) or a page (p12):",
               [this](const QString& text) { forward([&] { form_.goTo(text.trimmed().toStdString()); }); });
}

}  // namespace son::qt
