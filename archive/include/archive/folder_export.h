// An export of a folder's songs as the window runs it, straight into the output folder: on every core, on a thread of the
// caller's, saying how far it has come and which song it is at, stopped between songs when
// asked (every file written by then stays whole), and ending in a summary with the songs that
// were refused or not written.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "archive/tree_export.h"
#include "song/work_progress.h"

namespace son {

class FolderExport {
public:
    FolderExport(std::string folder, std::string outDir, WalkDepth depth, ExportOptions options);

    // Walks the folder and exports its songs as MIDI files; returns once done or cancelled.
    void run(WorkProgress& progress);

    // While it runs, from any thread.
    struct Standing {
        std::size_t done = 0;
        std::size_t total = 0;  // 0 while the folder is walked
        std::string current;    // the song being exported
    };
    [[nodiscard]] Standing standing() const;

    // Once run has returned.
    [[nodiscard]] const ExportTally& tally() const { return tally_; }
    // The lines of the songs that were refused or not written.
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }
    [[nodiscard]] bool stopped() const { return stopped_; }
    [[nodiscard]] const std::string& folder() const { return folder_; }
    [[nodiscard]] const std::string& outDir() const { return outDir_; }

private:
    std::string folder_;
    std::string outDir_;
    WalkDepth depth_;
    ExportOptions options_;
    mutable std::mutex mutex_;
    Standing standing_;
    ExportTally tally_;
    std::vector<std::string> problems_;
    bool stopped_ = false;
};

}  // namespace son
