/*
 * Exports one folder's songs for the window. It builds a plan with exportPlan, with the folder
 * given with a trailing separator so its songs land straight in outDir. It then runs the plan
 * through inOrderOnEveryCore, and each worker gets its own song tables and the MIDI kind. The take
 * callback runs on the calling thread in plan order: it counts each outcome, keeps a line for each
 * refused or failed song, and updates the mutex-guarded standing that standing() copies for other
 * threads. The tally, problems and stopped flag are written without the lock.
 */
#include "archive/folder_export.h"

#include <filesystem>
#include <memory>

#include "archive/ordered_work.h"
#include "song/song_load.h"

namespace son {
namespace {

// What each worker holds: tables to load songs into, and the kinds of file to make.
struct Worker {
    std::unique_ptr<SongTables> tables = makeSongTables();
    std::vector<FileKind> kinds{midiKind()};
};

}  // namespace

FolderExport::FolderExport(std::string folder, std::string outDir, WalkDepth depth, ExportOptions options)
    : folder_(std::move(folder)), outDir_(std::move(outDir)), depth_(depth), options_(options) {}

FolderExport::Standing FolderExport::standing() const {
    const std::lock_guard lock(mutex_);
    return standing_;
}

void FolderExport::run(WorkProgress& progress) {
    // The folder's songs straight into the output folder, the folder's own name left out.
    const std::vector<ExportItem> plan = exportPlan({(std::filesystem::path(folder_) / "").string()}, outDir_, depth_);
    {
        const std::lock_guard lock(mutex_);
        standing_.total = plan.size();
    }
    const bool whole = inOrderOnEveryCore(
        plan, [] { return std::make_unique<Worker>(); },
        [this](const ExportItem& item, Worker& worker) { return exportItem(item, *worker.tables, worker.kinds, options_); },
        [&](std::size_t i, const ExportOutcome* outcome) {
            // Checked first, also on the empty polls that come every 100 ms, so a cancel is seen
            // even while a slow song is still working. Returning false lets no further song start.
            if (progress.cancelled()) return false;
            // No result within the wait: returning true polls the same index again.
            if (outcome == nullptr) return true;
            tally_.count(*outcome);
            if (outcome->kind == ExportOutcome::Kind::refused || outcome->kind == ExportOutcome::Kind::error) {
                problems_.push_back(exportLine(plan[i], *outcome));
            }
            const std::lock_guard lock(mutex_);
            standing_.done = i + 1;
            // Names the next song in plan order. With 3 songs, after i = 2, done is 3 and current
            // is empty.
            standing_.current = i + 1 < plan.size() ? plan[i + 1].song : std::string();
            // For example, i = 1 of 4 songs reports 0.5.
            progress.report(static_cast<double>(i + 1) / static_cast<double>(plan.size()));
            return true;
        });
    // inOrderOnEveryCore returns false only when take returned false, here only on a cancel.
    stopped_ = !whole;
}

}  // namespace son
