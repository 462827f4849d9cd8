// How fast sondump scan checks an archive: a generated tree of 10,000 songs (typical songs of 10
// tracks of 300 events, one in ten damaged, in 100 folders), scanned on every core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "sondump/scan.h"
#include "song_writer/song_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace son::writer;

constexpr int songCount = 10000;
constexpr int folderCount = 100;

Bytes typicalSong() {
    Song song;
    for (int n = 0; n < 8; ++n) song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n)}));
    LoadedTrack track{trackHeader({.name = "typical"}), {}};
    for (int e = 0; e < 299; ++e) track.events.push_back(note(barOne + 48 * e, 60));
    track.events.push_back(endMarker());
    song.tracks.assign(10, track);
    return write(song);
}

std::string writeTree() {
    const fs::path root = fs::temp_directory_path() / "sonview_bench_scan";
    if (fs::exists(root / "done")) return root.string();
    fs::remove_all(root);
    const Bytes song = typicalSong();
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
BENCHMARK(scanTenThousandSongs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
