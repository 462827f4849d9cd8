// How fast sondump scan checks an archive: a generated tree of 10,000 songs (typical songs of 10
// tracks of 300 events, one in ten damaged, in 100 folders), scanned on every core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "sondump/scan.h"
#include "bench_songs.h"
#include "registry.h"

namespace {

namespace fs = std::filesystem;
using namespace son::writer;

constexpr int songCount = 10000;
constexpr int folderCount = 100;

std::string writeTree() {
    const fs::path root = fs::temp_directory_path() / "sonview_bench_scan";
    if (fs::exists(root / "done")) return root.string();
    fs::remove_all(root);
    const Bytes song = son::bench::typicalSongBytes();
    const Bytes damaged(song.begin(), song.begin() + 9000);
    for (int k = 0; k < songCount; ++k) {
        const fs::path folder = root / ("folder" + std::to_string(k % folderCount));
        fs::create_directories(folder);
        writeFile((folder / ("S" + std::to_string(k) + ".SON")).string(), k % 10 == 0 ? damaged : song);
    }
    writeFile((root / "done").string(), {});
    return root.string();
}

void scanTenThousandSongs(benchmark::State& state) {
    const std::string root = writeTree();
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(son::runScan({root}, false, {}, out, err));
    }
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(songCount) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
}  // namespace

void son::bench::registerScan() {
    benchmark::RegisterBenchmark("scan/10,000 songs", scanTenThousandSongs)->Unit(benchmark::kMillisecond)->UseRealTime();
}
