// Work over a list of items on every processor core, its results handed on in the list's order
// as soon as each is there, with a progress line on a terminal: what scan and export share.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace son {

// The results in the list's order, filled by the workers in any order.
template <class Result>
class ResultQueue {
public:
    explicit ResultQueue(std::size_t count) : results_(count) {}

    void put(std::size_t index, Result result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
        }
        ready_.notify_all();
    }
    // Waits up to a while for the result at index; nullopt if it is not there yet.
    std::optional<Result> take(std::size_t index, std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, wait, [&] { return results_[index].has_value(); })) return std::nullopt;
        return std::exchange(results_[index], std::nullopt);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<Result>> results_;
};

// "scanning: 12 of 400 song files", redrawn in place on a terminal at most ten times a second,
// with the file being worked on where the caller names it; cleared before a line is written.
class Progress {
public:
    Progress(std::ostream& err, bool shown, std::size_t total, std::string doing)
        : err_(err), shown_(shown), total_(total), doing_(std::move(doing)) {}
    void update(std::size_t done, const std::string& current = {}) {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        visible_ = true;
        err_ << "\r\x1b[K" << doing_ << ": " << done << " of " << total_ << " song files" << (current.empty() ? "" : ", ")
             << current << std::flush;
    }
    void clear() {
        if (!visible_) return;
        visible_ = false;
        err_ << "\r\x1b[K" << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    std::size_t total_;
    std::string doing_;
    std::chrono::steady_clock::time_point last_{};
    bool visible_ = false;
};

// Runs work(item, state) for every item on every core, each worker with a state of its own that
// makeState makes, and hands each result to take in the items' order; take returns false to stop
// the work (no item is started after). Returns whether every result was taken.
template <class Item, class MakeState, class Work, class Take>
bool inOrderOnEveryCore(const std::vector<Item>& items, MakeState makeState, Work work, Take take) {
    using Result = decltype(work(items.front(), *makeState()));
    ResultQueue<Result> queue(items.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::jthread> pool;
    for (unsigned w = 0; w < std::min<std::size_t>(workers, items.size()); ++w) {
        pool.emplace_back([&] {
            const auto state = makeState();
            for (std::size_t i = next++; i < items.size(); i = next++) queue.put(i, work(items[i], *state));
        });
    }
    for (std::size_t i = 0; i < items.size();) {
        std::optional<Result> result = queue.take(i, std::chrono::milliseconds(100));
        if (!take(i, result ? &*result : nullptr)) {
            next = items.size();
            return false;
        }
        if (result) ++i;
    }
    return true;
}

// The lines of a walk: runs the work on every core and writes the line of each result (nothing
// where lineOf gives none) in the items' order, the progress line naming the item being worked
// on, and hands each result to count. Returns false where the lines could not be written, which
// stops the work.
template <class Item, class MakeState, class Work, class NameOf, class LineOf, class Count>
bool writeInOrder(const std::vector<Item>& items, Progress& progress, MakeState makeState, Work work, NameOf nameOf,
                  LineOf lineOf, Count count, bool flushEach, std::ostream& out) {
    const bool written = inOrderOnEveryCore(items, makeState, work, [&](std::size_t i, const auto* result) {
        progress.update(i, i < items.size() ? nameOf(items[i]) : std::string());
        if (result == nullptr) return true;
        progress.clear();
        if (const std::string line = lineOf(items[i], *result); !line.empty()) out << line << '\n';
        if (flushEach) out.flush();
        count(*result);
        return static_cast<bool>(out);
    });
    progress.clear();
    return written && static_cast<bool>(out.flush());
}

}  // namespace son
