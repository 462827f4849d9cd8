// How far a long piece of work has come, and whether it is still wanted: shared between the
// thread that does it and the one that shows it. The work reports its share done now and then
// and stops early once cancelled; what it returns then is to be dropped.
#pragma once

#include <atomic>

namespace son {

class WorkProgress {
public:
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }
    // The share done, from 0 to 1.
    void report(double share) { share_ = share; }
    [[nodiscard]] double share() const { return share_; }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<double> share_{0};
};

}  // namespace son
