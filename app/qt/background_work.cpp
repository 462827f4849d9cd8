/*
 * Runs one FormJob at a time on a thread of its own and follows it from the event thread. start()
 * hands run() to std::async, shows the label, bar and Cancel button, and starts a timer. Each
 * tick, follow() moves the bar and checks whether the thread has ended; once it has, it calls the
 * done callback, but only where the job was not cancelled. The job, its progress and the callback
 * live from start() until that end or a cancel(); the destructor cancels, so no thread outlives
 * the widget.
 */
#include "app/qt/background_work.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <exception>

namespace son::qt {
namespace {

// The timer's period: how often follow() checks the thread and moves the bar.
constexpr int followMilliseconds = 30;
constexpr int barSteps = 100;

}  // namespace

BackgroundWork::BackgroundWork(QWidget* parent)
    : QWidget(parent), timer_(new QTimer(this)), label_(new QLabel(this)), bar_(new QProgressBar(this)),
      cancelButton_(new QToolButton(this)) {
    setObjectName("backgroundWork");
    label_->setTextFormat(Qt::PlainText);
    bar_->setRange(0, barSteps);
    bar_->setMaximumWidth(120);
    cancelButton_->setObjectName("cancelWork");
    cancelButton_->setText("Cancel");
    cancelButton_->setToolTip("Stop this and keep what was shown before");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancelButton_);
    timer_->setInterval(followMilliseconds);
    connect(timer_, &QTimer::timeout, this, [this] { follow(); });
    connect(cancelButton_, &QToolButton::clicked, this, [this] { cancel(); });
    hide();
}

BackgroundWork::~BackgroundWork() { cancel(); }

void BackgroundWork::start(std::unique_ptr<FormJob> job, std::function<void(FormJob&)> done) {
    // Any job still running is stopped and waited for first, so the shared progress is never
    // swapped while a thread still reads it.
    cancel();
    job_ = std::move(job);
    progress_ = std::make_unique<WorkProgress>();
    done_ = std::move(done);
    label_->setText(QString::fromStdString(job_->what()) + QString::fromUtf8("\u2026"));
    bar_->setValue(0);
    // Nothing thrown leaves the thread: a job that fails is a job cancelled.
    ran_ = std::async(std::launch::async, [job = job_.get(), progress = progress_.get()] {
        // A job that throws ends with its progress cancelled, so follow() calls no done callback
        // for it.
        try {
            job->run(*progress);
        } catch (const std::exception&) {
            progress->cancel();
        }
    });
    show();
    timer_->start();
}

void BackgroundWork::cancel() {
    if (!job_) return;
    progress_->cancel();
    waitAndForget();
}

// The job stops at its next look at the progress, a track's work or less away.
void BackgroundWork::waitAndForget() {
    ran_.wait();
    timer_->stop();
    hide();
    job_.reset();
    progress_.reset();
    done_ = nullptr;
}

void BackgroundWork::follow() {
    if (!job_) return;
    // share() scaled to the bar's 0..100 range, so a share of 0.42 shows as 42.
    bar_->setValue(static_cast<int>(progress_->share() * barSteps));
    if (ran_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const bool whole = !progress_->cancelled();
    // Job and callback are moved out before waitAndForget() clears them. The callback then runs
    // with job_ already empty, so it may start another job.
    std::unique_ptr<FormJob> job = std::move(job_);
    std::function<void(FormJob&)> done = std::move(done_);
    waitAndForget();
    if (whole && done) done(*job);
}

}  // namespace son::qt
