// The dialogs (open, export, the About box) and drops onto the window.
#include "app/qt/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>

#include <filesystem>

#include "about/about.h"
#include "app/qt/local_path.h"

namespace son::qt {

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// One local file or folder opens as the command line's argument does; anything else is refused.
void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const auto path = urls.size() == 1 ? localPathOf(urls.front()) : std::nullopt;
    event->acceptProposedAction();
    forward([&] {
        if (path) return form_.openPath(*path);
        form_.statusLine.show("only one song file or one folder can be dropped here", tk::StatusLine::Kind::error);
    });
}

void MainWindow::showOpenDialog() {
    auto* dialog = new QFileDialog(this, "Open a song", qtPath(form_.folderList.path()), "Song files (*.SON *.son)");
    dialog->setObjectName("openDialog");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { openPath(QFile::encodeName(file).toStdString()); });
    dialog->open();
}

// Any file, shown as its bytes: a damaged song to see where it breaks.
void MainWindow::showOpenBytesDialog() {
    auto* dialog = new QFileDialog(this, "Open a file as its bytes", qtPath(form_.folderList.path()),
                                   "Song files (*.SON *.son);;All files (*)");
    dialog->setObjectName("openBytesDialog");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { forward([&] { form_.openBytes(QFile::encodeName(file).toStdString()); }); });
    dialog->open();
}

void MainWindow::showTrackExportDialog() {
    const int slot = form_.slotList.listIndex() + 1;
    showExportDialog(form_.slotExportName(slot), [this, slot](const std::string& path) { form_.exportSlotTrack(slot, path); });
}

void MainWindow::showPatternExportDialog() {
    const int entry = form_.arrangementList.listIndex();
    showExportDialog(form_.entryExportName(entry),
                     [this, entry](const std::string& path) { form_.exportEntryPattern(entry, path); });
}

// The desktop's save dialog, in the song's folder; the chosen file is written by exportTo.
void MainWindow::showExportDialog(const std::string& name, std::function<void(const std::string&)> exportTo) {
    const std::string folder = form_.song() ? std::filesystem::path(form_.song()->path()).parent_path().string() : "";
    auto* dialog = new QFileDialog(this, "Export as MIDI", qtPath(tk::joinPath(folder, name)), "MIDI files (*.mid)");
    dialog->setObjectName("exportDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("mid");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, exportTo](const QString& file) {
        forward([&] { exportTo(QFile::encodeName(file).toStdString()); });
    });
    dialog->open();
}

// The program's version and licence, as --version says them.
void MainWindow::showAboutBox() {
    auto* box = new QMessageBox(QMessageBox::NoIcon, "About sonview",
                                QString::fromStdString(versionText("sonview")) +
                                    "\nA viewer of the song files (*.SON) of a music sequencer.",
                                QMessageBox::Close, this);
    box->setObjectName("aboutBox");
    box->setTextFormat(Qt::PlainText);
    box->setIconPixmap(windowIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace son::qt
