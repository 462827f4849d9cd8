// Every benchmark in one run, then each ratio beside its goal. The window's benchmarks run on the
// offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>
#include <optional>
#include <filesystem>
#include <map>
#include <string>

#include "bench_songs.h"
#include "bench_summary/goals.h"
#include "bench_summary/run_summary.h"
#include "registry.h"

namespace son::bench {
namespace {

// Keeps every row the benchmarks report, and reads each benchmark's figure from them (see
// run_summary.h): every benchmark runs on one thread, and a process's time is mostly not its
// own CPU time, so the figure is the wall time per iteration.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            RunRow row{run.run_name.function_name, run.run_type == Run::RT_Aggregate ? run.aggregate_name : std::string(),
                       run.GetAdjustedRealTime() / unitsPerSecond(run.time_unit), {}};
            for (const auto& [counter, value] : run.counters) row.counters[counter] = value;
            rows_.push_back(std::move(row));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        figures_ = summarize(rows_);
        ConsoleReporter::Finalize();
    }
    [[nodiscard]] const std::map<std::string, Figure>& figures() const { return figures_; }

private:
    static double unitsPerSecond(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1;
            case benchmark::kMillisecond: return 1e3;
            case benchmark::kMicrosecond: return 1e6;
            default: return 1e9;
        }
    }
    std::vector<RunRow> rows_;
    std::map<std::string, Figure> figures_;
};

// What the figures were measured on, for the page that gives them.
std::string machineText() {
    std::string cpu = "an unknown processor";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    }
    std::string system = "Linux";
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) system = line.substr(13, line.size() - 14);
    }
    return std::to_string(std::thread::hardware_concurrency()) + " cores of " + cpu + ", " + system + ", g++ " + __VERSION__;
}

std::string todayText() {
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

// The path after --write-doc=, where the arguments left to the program hold one.
std::optional<std::string> docPath(int argc, char** argv) {
    const std::string flag = "--write-doc=";
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg.rfind(flag, 0) == 0) return arg.substr(flag.size());
    }
    return std::nullopt;
}

}  // namespace
}  // namespace son::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    son::bench::registerCore();
    son::bench::registerWindow();
    son::bench::registerProcesses();
    son::bench::registerScan();
    son::bench::registerArchive();
    son::bench::registerSound();
    son::bench::registerSong();
    son::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const son::bench::BenchContext context{static_cast<double>(std::filesystem::file_size(son::bench::largestSong())) / (1 << 20)};
    const std::vector<son::bench::GoalRow> rows = son::bench::goalRows(collector.figures(), context);
    std::fputs(son::bench::consoleTable(rows).c_str(), stdout);
    if (const std::optional<std::string> doc = son::bench::docPath(argc, argv)) {
        std::ofstream page(*doc);
        page << son::bench::performancePage(rows, son::bench::machineText(), son::bench::todayText());
        if (!page.flush()) {
            std::fprintf(stderr, "sonview_bench: %s cannot be written\n", doc->c_str());
            return 1;
        }
        std::printf("\nwrote %s\n", doc->c_str());
    }
    benchmark::Shutdown();
    return 0;
}
