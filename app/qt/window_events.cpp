// The user's events on the widgets, wired to the form's handlers.
#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>

#include "app/qt/byte_map_widget.h"
#include "app/qt/piano_roll_widget.h"

namespace son::qt {

void MainWindow::connectEvents() {
    connect(driveList_, &QComboBox::activated, this, [this](int index) {
        forward([&] { form_.driveList.setDrive(form_.driveList.drives().at(static_cast<std::size_t>(index))); });
    });
    connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = folderList_->row(item);
        forward([&] { form_.folderList.setPath(form_.folderList.rows().at(static_cast<std::size_t>(row)).path); });
    });
    connect(fileList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) forward([&] { form_.fileList.select(row); });
    });
    // A click on the name that is already selected changes no row, yet loads the file anew;
    // so does Enter.
    fileList_->viewport()->installEventFilter(this);
    fileList_->installEventFilter(this);
    connect(fileList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = fileList_->row(item);
        if (row == fileRowBeforePress_) forward([&] { form_.fileList.select(row); });
    });
    // The first click loaded the song; the second says it was meant.
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] {
        if (form_.song() != nullptr) rememberSong(form_.song()->path());
    });
    for (const BoundWidget& bound : bound_) {
        // A chosen row, not the current one: a list that takes the focus makes its first row
        // current without choosing it.
        if (const auto* list = std::get_if<ListOf>(&bound.place->binding)) {
            tk::ListBox& box = form_.*list->list;
            connect(qobject_cast<QListView*>(bound.widget)->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this, &box](const QItemSelection& selected) {
                        if (!selected.isEmpty()) forward([&] { box.click(selected.indexes().front().row()); });
                    });
        }
        if (const auto* button = std::get_if<ButtonOf>(&bound.place->binding)) {
            tk::PushButton& control = form_.*button->button;
            connect(qobject_cast<QPushButton*>(bound.widget), &QPushButton::clicked, this,
                    [this, &control] { forward([&] { control.click(); }); });
        }
    }
    connect(noteOffCheck_, &QCheckBox::clicked, this, [this] { forward([&] { form_.noteOffCheck.click(); }); });
    byteMap_->onPagingKey = [this](int key) { onPagingKey(key); };
    byteMap_->onZoom = [this](int steps) { zoomTo(zoom_ + steps); };
    connectLinkedViews();
    connect(reloadButton_, &QPushButton::clicked, this, [this] { forward([&] { form_.reloadButton.click(); }); });
    connect(showBytesButton_, &QPushButton::clicked, this, [this] { forward([&] { form_.showBytesButton.click(); }); });
    folderWatcher_ = new QFileSystemWatcher(this);
    connect(folderWatcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { forward([&] { form_.onFolderContentsChanged(); }); });
    songWatcher_ = new QFileSystemWatcher(this);
    const auto checkSong = [this] { forward([&] { form_.checkSongOnDisk(); }); };
    connect(songWatcher_, &QFileSystemWatcher::fileChanged, this, checkSong);
    connect(songWatcher_, &QFileSystemWatcher::directoryChanged, this, checkSong);
}

// The keys of the byte map do what the paging buttons do, while those are enabled; Home and End
// need a song.
void MainWindow::onPagingKey(int key) {
    forward([&] {
        const bool loaded = form_.song() != nullptr;
        if (key == Qt::Key_PageDown) form_.nextPageButton.click();
        if (key == Qt::Key_PageUp) form_.previousPageButton.click();
        if (key == Qt::Key_Home && loaded) form_.showFirstMap();
        if (key == Qt::Key_End && loaded) form_.showLastPage();
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A new size, or the desktop's new font or style, which may ask more room for the words.
    const bool relayOut = event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
    if (watched == designArea_ && relayOut) layOutControls();
    // The pointer leaving a linked list takes its readout along.
    if (event->type() == QEvent::Leave) {
        for (const BoundWidget& bound : bound_) {
            const auto* list = std::get_if<ListOf>(&bound.place->binding);
            if (list != nullptr && list->record != nullptr && watched == qobject_cast<QListView*>(bound.widget)->viewport()) {
                showReadout({});
            }
        }
    }
    if (watched == fileList_->viewport() && event->type() == QEvent::MouseButtonPress) {
        fileRowBeforePress_ = fileList_->currentRow();
    }
    if (watched == fileList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = fileList_->currentRow();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
            openOnPurpose([&] { forward([&] { form_.fileList.select(row); }); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace son::qt
