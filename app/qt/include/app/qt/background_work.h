// The form's long work (a search of a large file's bytes, a comparison) on a thread of its own,
// one job at a time, while the window goes on answering: this widget in the status bar says what
// runs and how far it is, and its button cancels it. A new job cancels the one before; a job
// whose file is no longer shown when it ends leaves nothing.
#pragma once

#include <QWidget>

#include <functional>
#include <future>
#include <memory>

#include "app/form_job.h"

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;

namespace son::qt {

class BackgroundWork : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundWork(QWidget* parent);
    ~BackgroundWork() override;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs the job; done gets it on the event thread once it has run whole.
    void start(std::unique_ptr<FormJob> job, std::function<void(FormJob&)> done);
    // Stops the job that runs, if any, and drops what it found.
    void cancel();
    [[nodiscard]] bool running() const { return job_ != nullptr; }

private:
    void follow();
    void waitAndForget();

    std::unique_ptr<FormJob> job_;
    std::unique_ptr<WorkProgress> progress_;
    std::future<void> ran_;
    std::function<void(FormJob&)> done_;
    QTimer* timer_;
    QLabel* label_;
    QProgressBar* bar_;
    QToolButton* cancelButton_;
};

}  // namespace son::qt
