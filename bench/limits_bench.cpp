// Each figure beside its limit: the floor of a load (reading the file and copying its bytes once)
// against the check, the load and the whole file click, for the largest, a typical and the
// smallest song; and sondump as whole processes against `cat` of the same file. The table of
// ratios and goals follows the benchmarks' own output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/song_form.h"
#include "bench_songs.h"
#include "song/checked_song.h"
#include "song/song_load.h"

extern char** environ;

namespace {

using son::bench::largestSong;

const std::map<std::string, std::string (*)()> songs = {
    {"largest", largestSong}, {"typical", son::bench::typicalSong}, {"smallest", son::bench::smallestSong}};

son::FileBytes readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The least any load must do: read the file whole, without zero-filling, and copy its bytes once.
void floorReadAndCopy(benchmark::State& state, const std::string& path) {
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    const auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t done = 0;
        for (ssize_t n; done < size && (n = ::read(fd, buffer.get() + done, size - done)) > 0;) done += static_cast<std::size_t>(n);
        ::close(fd);
        std::memcpy(copy.get(), buffer.get(), done);
        benchmark::DoNotOptimize(copy.get());
    }
}

// The check takes the bytes it keeps; each run gets a fresh copy, made outside the time measured.
void check(benchmark::State& state, const std::string& path) {
    const son::FileBytes bytes = readWhole(path);
    for (auto _ : state) {
        son::FileBytes copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        const auto begin = std::chrono::steady_clock::now();
        auto checked = son::checkSong(path, std::move(copy));
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(checked);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void load(benchmark::State& state, const std::string& path) {
    auto checked = son::checkSong(path, readWhole(path));
    const auto& song = std::get<son::CheckedSong>(checked);
    const auto tables = son::makeSongTables();
    for (auto _ : state) son::loadSong(*tables, song);
}

void click(benchmark::State& state, const std::string& path) {
    const auto tables = son::makeSongTables();
    son::SongForm form(*tables);
    form.start();
    form.folderList.setPath(std::filesystem::path(path).parent_path().string());
    const std::string name = std::filesystem::path(path).filename().string();
    for (auto _ : state) form.fileList.setFileName(name);
}

// Runs a program to its end with its output thrown away.
void runProcess(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

void process(benchmark::State& state, const std::vector<std::string>& words) {
    for (auto _ : state) runProcess(words);
}

void registerAll() {
    for (const auto& [size, make] : songs) {
        const std::string path = make();
        benchmark::RegisterBenchmark(("floor/" + size).c_str(), floorReadAndCopy, path)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("check/" + size).c_str(), check, path)->Unit(benchmark::kMicrosecond)->UseManualTime();
        benchmark::RegisterBenchmark(("load/" + size).c_str(), load, path)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("click/" + size).c_str(), click, path)->Unit(benchmark::kMicrosecond);
    }
    const std::string largest = largestSong();
    const std::vector<std::pair<std::string, std::vector<std::string>>> processes = {
        {"cat", {"/bin/cat", largest}},
        {"sondump report", {SONDUMP_PATH, "report", largest}},
        {"sondump events", {SONDUMP_PATH, "events", largest, "17"}},
        {"sondump bytes --json", {SONDUMP_PATH, "bytes", largest, "--page", "1000", "--json"}},
    };
    for (const auto& [name, words] : processes) {
        benchmark::RegisterBenchmark(("process/" + name).c_str(), process, words)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Keeps each benchmark's wall time per iteration: every benchmark runs on one thread, and a
// process's time is mostly not its own CPU time.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            times[name] = run.GetAdjustedRealTime();
            units[name] = run.time_unit;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double seconds(const std::string& name) const {
        const auto unit = units.at(name);
        const double scale = unit == benchmark::kMillisecond ? 1e-3 : unit == benchmark::kMicrosecond ? 1e-6 : 1e-9;
        return times.at(name) * scale;
    }
    std::map<std::string, double> times;
    std::map<std::string, benchmark::TimeUnit> units;
};

void printRatios(const Collector& c) {
    std::printf("\n%-44s %9s %7s %s\n", "ratio", "measured", "goal", "");
    const auto row = [&](const std::string& what, const std::string& of, const std::string& to, double goal) {
        if (!c.times.contains(of) || !c.times.contains(to)) return;
        const double ratio = c.seconds(of) / c.seconds(to);
        std::printf("%-44s %8.2fx %6.1fx %s\n", what.c_str(), ratio, goal, ratio <= goal ? "met" : "MISSED");
    };
    for (const auto& [size, make] : songs) {
        row("click / floor, " + size + " song", "click/" + size, "floor/" + size, 3.0);
    }
    row("sondump report / cat, largest song", "process/sondump report", "process/cat", 2.0);
    row("sondump events / cat, largest song", "process/sondump events", "process/cat", 2.0);
    row("sondump bytes --json / cat, largest song", "process/sondump bytes --json", "process/cat", 2.5);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    registerAll();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printRatios(collector);
    benchmark::Shutdown();
    return 0;
}
