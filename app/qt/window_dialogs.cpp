// The dialogs (open, export, the About box) and drops onto the window.
#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "about/about.h"
#include "app/qt/background_work.h"
#include "app/qt/local_path.h"

namespace son::qt {
namespace {

constexpr const char* anyFileFilter = "Song files (*.SON *.son);;All files (*)";

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// One local file or folder opens as the command line's argument does; anything else is refused.
void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const auto path = urls.size() == 1 ? localPathOf(urls.front()) : std::nullopt;
    event->acceptProposedAction();
    if (path) return openPath(*path);
    forward([&] { form_.statusLine.show("only one song file or one folder can be dropped here", tk::StatusLine::Kind::error); });
}

// A file chosen in the desktop's dialog, from the chooser's folder, without blocking; its path
// goes to use.
void MainWindow::askForFile(const char* name, const QString& title, const QString& filter,
                            std::function<void(const std::string&)> use) {
    auto* dialog = new QFileDialog(this, title, qtPath(form_.folderList.path()), filter);
    dialog->setObjectName(name);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [use = std::move(use)](const QString& file) { use(QFile::encodeName(file).toStdString()); });
    dialog->open();
}

void MainWindow::showOpenDialog() {
    askForFile("openDialog", "Open a song", "Song files (*.SON *.son)", [this](const std::string& path) { openPath(path); });
}

// Any file, shown as its bytes: a damaged song to see where it breaks.
void MainWindow::showOpenBytesDialog() {
    askForFile("openBytesDialog", "Open a file as its bytes", anyFileFilter,
               [this](const std::string& path) { forward([&] { form_.openBytes(path); }); });
}

// Another version of the song (or any file) to compare the shown one with.
void MainWindow::showCompareDialog() {
    askForFile("compareDialog", "Compare with", anyFileFilter,
               [this](const std::string& path) {
                   std::unique_ptr<FormJob> job;
                   forward([&] { job = form_.compareJob(path); });
                   runInBackground(std::move(job));
               });
}

// A text, a note name or bytes in hex, looked for in the file's bytes; the text's characters are
// the song's 8-bit ones, as the find of the views takes them.
void MainWindow::showFindBytesDialog() {
    auto* dialog = new QDialog(this);
    dialog->setObjectName("findBytesDialog");
    dialog->setWindowTitle("Find in Bytes");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* question = new QLabel("A text, a note name (C#3), or bytes in hex (3E 90):", dialog);
    auto* pattern = new QLineEdit(dialog);
    pattern->setObjectName("findBytesPattern");
    auto* hex = new QCheckBox("Bytes in hex", dialog);
    hex->setObjectName("findBytesHex");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(question);
    layout->addWidget(pattern);
    layout->addWidget(hex);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this, pattern, hex] {
        const QString text = pattern->text();
        const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
        const std::string bytes = (latin1 ? text.toLatin1() : text.toUtf8()).toStdString();
        const bool asHex = hex->isChecked();
        std::unique_ptr<FormJob> job;
        forward([&] { job = form_.findInBytesJob(bytes, asHex); });
        runInBackground(std::move(job));
    });
    dialog->open();
}

void MainWindow::runInBackground(std::unique_ptr<FormJob> job) {
    if (job) work_->start(std::move(job), [this](FormJob& ran) { forward([&] { ran.finish(form_); }); });
}

void MainWindow::showTrackExportDialog() {
    const int slot = form_.state().slot + 1;
    showExportDialog(form_.slotExportName(slot), [this, slot](const std::string& path) { form_.exportSlotTrack(slot, path); });
}

void MainWindow::showPatternExportDialog() {
    const int entry = form_.state().entry;
    showExportDialog(form_.entryExportName(entry),
                     [this, entry](const std::string& path) { form_.exportEntryPattern(entry, path); });
}

void MainWindow::showSongExportDialog() {
    // The largest song's file takes a second to make: it is made off the event thread.
    showExportDialog(form_.songExportName(), [this](const std::string& path) { runInBackground(form_.songExportJob(path)); });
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
