#include "sondump/scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "song/checked_song.h"
#include "song/song_file.h"
#include "song/song_load.h"
#include "toolkit/chooser.h"

namespace son {
namespace {

namespace fs = std::filesystem;

constexpr const char* songPattern = "*.SON";

// The song files under a folder, sorted by path so that a scan's lines come in a steady order.
void walkFolder(const fs::path& folder, std::vector<std::string>& files) {
    const std::size_t first = files.size();
    std::error_code ec;
    // Links to folders are not followed: a loop of links cannot trap the walk.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (tk::matchesPattern(name, songPattern)) files.push_back(it->path().string());
    }
    std::sort(files.begin() + static_cast<std::ptrdiff_t>(first), files.end());
}

// The results in walking order, filled by the workers in any order.
class ResultQueue {
public:
    explicit ResultQueue(std::size_t count) : results_(count) {}

    void put(std::size_t index, ScanResult result) {
        {
            const std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
        }
        ready_.notify_all();
    }
    // Waits up to a while for the result at index; nullopt if it is not there yet.
    std::optional<ScanResult> take(std::size_t index, std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, wait, [&] { return results_[index].has_value(); })) return std::nullopt;
        return std::exchange(results_[index], std::nullopt);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<ScanResult>> results_;
};

class Progress {
public:
    Progress(std::ostream& err, bool shown, std::size_t total) : err_(err), shown_(shown), total_(total) {}
    void update(std::size_t done) {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        visible_ = true;
        err_ << "\rscanning: " << done << " of " << total_ << " song files" << std::flush;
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
    std::chrono::steady_clock::time_point last_{};
    bool visible_ = false;
};

}  // namespace

std::vector<std::string> songFilesUnder(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            walkFolder(path, files);
        } else {
            files.push_back(path);
        }
    }
    return files;
}

ScanResult scanSong(const std::string& path, SongTables& tables) {
    ScanResult result;
    result.path = path;
    if (auto refusal = SongFile::refuseSpecial(path)) {
        result.refusal = std::move(refusal);
        return result;
    }
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        result.refusal = std::move(*refusal);
        return result;
    }
    const CheckedSong& song = std::get<CheckedSong>(read);
    loadSong(tables, song);
    result.entries = song.arrangeCount();
    result.tracks = static_cast<int>(song.tracks().size());
    for (const TrackSpan& track : song.tracks()) result.events += track.eventCount;
    result.length = song.length();
    return result;
}

std::string scanLine(const ScanResult& r) {
    if (r.refusal) return r.path + ": refused: " + r.refusal->reason;
    return r.path + ": ok: " + std::to_string(r.entries) + " entries, " + std::to_string(r.tracks) + " tracks, " +
           std::to_string(r.events) + " events, " + std::to_string(r.length) + " bytes";
}

// Paths are bytes; a byte that is not UTF-8 shows as U+FFFD in JSON, which cannot hold it.
std::string scanJson(const ScanResult& r) {
    nlohmann::ordered_json line = {{"path", r.path}, {"status", r.refusal ? "refused" : "ok"}};
    if (r.refusal) {
        line["reason"] = r.refusal->reason;
    } else {
        line["entries"] = r.entries;
        line["tracks"] = r.tracks;
        line["events"] = r.events;
        line["length"] = r.length;
    }
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int runScan(const std::vector<std::string>& paths, bool json, const Terminal& terminal, std::ostream& out,
            std::ostream& err) {
    const std::vector<std::string> files = songFilesUnder(paths);
    ResultQueue queue(files.size());
    std::atomic<std::size_t> next{0};
    const unsigned workers = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::jthread> pool;
    for (unsigned w = 0; w < std::min<std::size_t>(workers, files.size()); ++w) {
        pool.emplace_back([&] {
            const auto tables = makeSongTables();
            for (std::size_t i = next++; i < files.size(); i = next++) {
                ScanResult result;
                try {
                    result = scanSong(files[i], *tables);
                } catch (const std::exception& e) {
                    result.path = files[i];
                    result.refusal = Refusal{files[i], e.what()};
                }
                queue.put(i, std::move(result));
            }
        });
    }

    Progress progress(err, terminal.stderrIsTerminal, files.size());
    std::size_t refusedCount = 0;
    for (std::size_t i = 0; i < files.size();) {
        auto result = queue.take(i, std::chrono::milliseconds(100));
        progress.update(i);
        if (!result) continue;
        progress.clear();
        out << (json ? scanJson(*result) : scanLine(*result)) << '\n';
        if (terminal.stdoutIsTerminal) out.flush();
        refusedCount += result->refusal ? 1 : 0;
        ++i;
    }
    progress.clear();
    std::ostream& summary = terminal.stdoutIsTerminal ? out : err;
    summary << "scanned " << files.size() << " song files: " << files.size() - refusedCount << " ok, " << refusedCount
            << " refused\n";
    return refusedCount == 0 ? 0 : 1;
}

}  // namespace son
