// File > Export Folder: the songs of a folder (and, if asked, of the folders under it) exported
// as MIDI files into another, in a tree like theirs. A dialog asks where to and how; the export
// runs on a thread of its own while the window goes on answering, a progress dialog says how
// far it has come and which song it is at and can stop it (every file written by then stays
// whole); a summary lists the songs refused or not written.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "archive/folder_export.h"
#include "song/work_progress.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace son::qt {

class FolderExporter : public QObject {
    Q_OBJECT

public:
    explicit FolderExporter(QWidget* window);
    ~FolderExporter() override;
    FolderExporter(const FolderExporter&) = delete;
    FolderExporter& operator=(const FolderExporter&) = delete;

    // Asks where to export the folder's songs, and exports them; while an export runs, shows it.
    void ask(const std::string& folder);
    // Exports at once, without asking (the dialog's choice, and the tests').
    void start(const std::string& folder, const std::string& outDir, WalkDepth depth, ExportOptions options);
    [[nodiscard]] bool running() const { return export_ != nullptr; }

private:
    void follow();
    void finish();

    QWidget* window_;
    std::unique_ptr<FolderExport> export_;
    std::unique_ptr<WorkProgress> progress_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    QProgressDialog* dialog_ = nullptr;
    QTimer* timer_;
};

}  // namespace son::qt
