/*
 * Asks where a folder's songs should be exported as MIDI, runs the export on a worker thread, and
 * shows its progress and then a summary. ask builds a settings dialog whose Export button calls
 * start. start creates the FolderExport and its WorkProgress, shows a non-modal progress dialog,
 * launches the thread and starts the timer. On each tick follow copies the export's standing into
 * the dialog; once the thread sets finished_, finish joins it, releases the export and opens the
 * summary box. dialog_, export_, progress_, thread_ and finished_ are shared by these calls from
 * start until finish.
 */
#include "app/qt/folder_exporter.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "app/qt/display_text.h"
#include "app/qt/local_path.h"

namespace son::qt {
namespace {

// How often the progress dialog looks at the export.
constexpr int followMs = 100;

// The label is owned by parent, so it is deleted with it; word wrap lets a long path break over
// several lines instead of widening the dialog.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);  // a folder's name is no markup
    label->setWordWrap(true);
    return label;
}

// The shown folder, without a trailing separator.
std::filesystem::path namedFolder(const std::string& folder) {
    // lexically_normal keeps a trailing separator as an empty filename: "/music/songs/" has an
    // empty filename, so its parent "/music/songs" is used, while "/music/songs" is kept as it is.
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    return path.filename().empty() ? path.parent_path() : path;
}

// The folder that holds the shown one, where its songs go unless the user says otherwise.
std::filesystem::path besideFolder(const std::string& folder) { return namedFolder(folder).parent_path(); }

// Beside the folder, "NAME (MIDI)".
std::string suggestedTarget(const std::string& folder) {
    // For "/music/songs/" this gives "/music/songs (MIDI)", a sibling of the shown folder.
    return (besideFolder(folder) / (namedFolder(folder).filename().string() + " (MIDI)")).string();
}

// The folder typed: "~/" is the home folder, and a relative path lies beside the shown folder.
std::string targetOf(const QString& typed, const std::string& folder) {
    QString path = typed.trimmed();
    // Only "~" alone or "~/..." is expanded: mid(1) drops the tilde, so "~/out" becomes the home
    // path followed by "/out".
    if (path == "~" || path.startsWith("~/")) path = QDir::homePath() + path.mid(1);
    // encodeName turns the text into the local file-name encoding before it becomes a path.
    const std::filesystem::path target = QFile::encodeName(path).toStdString();
    // A relative "out" typed for "/music/songs" gives "/music/out"; an absolute path is taken as
    // typed.
    return target.is_absolute() ? target.string() : (besideFolder(folder) / target).lexically_normal().string();
}

}  // namespace

// The exporter is a child of the window and the timer a child of the exporter, so both go with the
// window; the timer stays idle until start.
FolderExporter::FolderExporter(QWidget* window) : QObject(window), window_(window), timer_(new QTimer(this)) {
    timer_->setInterval(followMs);
    connect(timer_, &QTimer::timeout, this, &FolderExporter::follow);
}

FolderExporter::~FolderExporter() {
    // The worker is asked to stop before the join, so the join does not wait for a whole export;
    // the join keeps the thread from outliving export_ and progress_, which it uses through raw
    // pointers.
    if (progress_) progress_->cancel();
    if (thread_.joinable()) thread_.join();
}

void FolderExporter::ask(const std::string& folder) {
    // One export at a time: asked again, the one under way comes forward.
    if (running()) {
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    // WA_DeleteOnClose deletes the dialog and every widget under it once it closes, so the lambdas
    // below capture raw pointers that live exactly as long as the connections, whose context is
    // the dialog.
    auto* dialog = new QDialog(window_);
    dialog->setObjectName("exportFolderDialog");
    dialog->setWindowTitle("Export Folder as MIDI");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* target = new QLineEdit(qtPath(suggestedTarget(folder)), dialog);
    target->setObjectName("exportFolderTarget");
    // Fifty average characters wide, so a typical path fits without scrolling.
    target->setMinimumWidth(target->fontMetrics().averageCharWidth() * 50);
    auto* choose = new QPushButton(QString::fromUtf8("&Choose\u2026"), dialog);
    auto* tree = new QCheckBox("&Folders under it too", dialog);
    tree->setObjectName("exportFolderTree");
    tree->setChecked(true);
    auto* patterns = new QCheckBox("A file for every &pattern the arrangement plays", dialog);
    patterns->setObjectName("exportFolderPatterns");
    auto* force = new QCheckBox("&Write anew the files an earlier export wrote", dialog);
    force->setObjectName("exportFolderForce");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("&Export");
    auto* layout = new QGridLayout(dialog);
    layout->addWidget(plainLabel("The songs of " + qtPath(folder) + " as MIDI files, into:", dialog), 0, 0, 1, 2);
    layout->addWidget(target, 1, 0);
    layout->addWidget(choose, 1, 1);
    layout->addWidget(tree, 2, 0, 1, 2);
    layout->addWidget(patterns, 3, 0, 1, 2);
    layout->addWidget(force, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);
    connect(choose, &QPushButton::clicked, dialog, [dialog, target] {
        // getExistingDirectory gives an empty string when cancelled; the typed text then stays.
        const QString chosen = QFileDialog::getExistingDirectory(dialog, "Export into", target->text());
        if (!chosen.isEmpty()) target->setText(chosen);
    });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // A blank target keeps the dialog open and puts the focus back in the field. The values are
    // read after accept, and folder is captured by copy, since the caller's string need not
    // outlive the dialog.
    connect(buttons, &QDialogButtonBox::accepted, dialog, [=, this] {
        if (target->text().trimmed().isEmpty()) return target->setFocus();
        dialog->accept();
        start(folder, targetOf(target->text(), folder), tree->isChecked() ? WalkDepth::tree : WalkDepth::folder,
              ExportOptions{patterns->isChecked(), force->isChecked()});
    });
    // open shows the dialog window-modal and returns at once; the export begins only from the
    // Export button.
    dialog->open();
}

void FolderExporter::start(const std::string& folder, const std::string& outDir, WalkDepth depth, ExportOptions options) {
    // Guards a second start while one export is still running.
    if (running()) return;
    export_ = std::make_unique<FolderExport>(folder, outDir, depth, options);
    progress_ = std::make_unique<WorkProgress>();
    dialog_ = new QProgressDialog(window_);
    dialog_->setObjectName("exportFolderProgress");
    dialog_->setWindowTitle("Exporting");
    dialog_->setLabel(plainLabel("Looking for songs in " + qtPath(folder), dialog_));
    // A range of 0 to 0 shows a busy bar until follow learns how many songs there are.
    dialog_->setRange(0, 0);
    dialog_->setMinimumDuration(0);
    // Without these two, reaching the maximum would hide or reset the dialog before the summary;
    // finish closes it instead.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // The window goes on answering while the songs are exported.
    dialog_->setWindowModality(Qt::NonModal);
    // The dialog goes at once; the songs under way are written whole, then the summary shows.
    connect(dialog_, &QProgressDialog::canceled, this, [this] { progress_->cancel(); });
    // The thread gets raw pointers to objects owned here and touches nothing else of the exporter
    // but finished_, which it sets only after run returns; finish joins it before freeing them.
    thread_ = std::thread([this, run = export_.get(), progress = progress_.get()] {
        run->run(*progress);
        finished_ = true;
    });
    dialog_->show();
    // From here follow runs every followMs, 100 ms.
    timer_->start();
}

void FolderExporter::follow() {
    // The thread has set finished_ once run has returned, so finish can join without waiting long.
    if (finished_) return finish();
    const FolderExport::Standing now = export_->standing();
    // A total of 0 means the songs are still being looked for: the busy bar and "Looking for
    // songs" label stay. After a cancel the dialog is left as it stands.
    if (now.total == 0 || progress_->cancelled()) return;
    dialog_->setRange(0, static_cast<int>(now.total));
    dialog_->setValue(static_cast<int>(now.done));
    // The current song is shown relative to the exported folder: "/m/s/a/b" under "/m/s" reads
    // "a/b".
    const std::string current = std::filesystem::path(now.current).lexically_relative(export_->folder()).string();
    // The count is the song under way, capped at the total: done 3 of 10 reads "4 of 10", done 10
    // of 10 reads "10 of 10".
    dialog_->setLabelText(QString("Exporting %1 of %2 songs: %3")
                              .arg(std::min(now.done + 1, now.total))
                              .arg(now.total)
                              .arg(nameText(current)));
}

void FolderExporter::finish() {
    // The timer stops first, so follow is not called again on a finished export.
    timer_->stop();
    thread_.join();
    // finished_ is cleared so a later start begins with it false.
    finished_ = false;
    dialog_->close();
    // deleteLater leaves the deletion to the event loop, since finish runs from the timer's tick.
    dialog_->deleteLater();
    dialog_ = nullptr;
    // The export moves into a local, so export_ is empty on return and the export is freed when
    // finish ends, after the summary text is built from it.
    const std::unique_ptr<FolderExport> done = std::move(export_);
    progress_.reset();
    const bool problems = !done->problems().empty();
    QString text = done->stopped() ? "Stopped before the end: the files written stay whole, and an export started again "
                                     "keeps them and writes the rest.\n\n"
                                   : QString();
    text += "The songs of " + qtPath(done->folder()) + " into " + qtPath(done->outDir()) + ":\n" +
            messageText(done->tally().summary()) + ".";
    // Any problem turns the icon into a warning and puts every problem, one a line, into the box's
    // details.
    auto* box = new QMessageBox(problems ? QMessageBox::Warning : QMessageBox::Information, "Export Folder", text,
                                QMessageBox::Close, window_);
    box->setObjectName("exportFolderSummary");
    box->setTextFormat(Qt::PlainText);
    if (problems) {
        QStringList lines;
        for (const std::string& line : done->problems()) lines << messageText(line);
        box->setDetailedText(lines.join('\n'));
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace son::qt
