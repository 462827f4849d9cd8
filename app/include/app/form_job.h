// Work of the form that may outlast a frame on a large file: a search of its bytes, a
// comparison with another file. run() may go on another thread: it reads only what the job
// holds, the shown file kept alive among it, reports its progress and stops once cancelled.
// finish() takes the result into the form on the form's own thread; where the work was
// cancelled, or another file is shown by then, it takes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "song/shown_file.h"
#include "song/work_progress.h"

namespace son {

class SongForm;

class FormJob {
public:
    virtual ~FormJob() = default;
    // What it does, for the status bar while it runs ("searching for \"D4\"").
    [[nodiscard]] virtual std::string what() const = 0;
    virtual void run(WorkProgress& progress) = 0;
    virtual void finish(SongForm& form) = 0;

    // Runs it at once, as the form's own handlers do.
    void runHere(SongForm& form) {
        WorkProgress progress;
        run(progress);
        finish(form);
    }
};

// A search of the shown file's bytes for a text and a note name, or with hexBytes for those
// bytes; query names it as the status line does.
[[nodiscard]] std::unique_ptr<FormJob> byteSearchJob(std::shared_ptr<const ShownFile> shown, std::string pattern,
                                                     std::optional<std::vector<std::uint8_t>> hexBytes, std::string query);
// The shown file compared field by field with the file at path.
[[nodiscard]] std::unique_ptr<FormJob> comparisonJob(std::shared_ptr<const ShownFile> shown, std::string path);

}  // namespace son
