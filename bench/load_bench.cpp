// How long the work behind a click takes: a load of the largest song the format allows, the
// event list of a full track, and a page of the byte map.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/song_form.h"
#include "bench_songs.h"

namespace {

struct Fixture {
    Fixture() : tables(son::makeSongTables()), form(*tables) {
        form.start();
        form.folderList.setPath(std::filesystem::path(path).parent_path().string());
    }
    std::string path = son::bench::largestSong();
    std::unique_ptr<son::SongTables> tables;
    son::SongForm form;
};

void loadLargestSong(benchmark::State& state) {
    Fixture f;
    const std::string name = std::filesystem::path(f.path).filename().string();
    for (auto _ : state) f.form.fileList.setFileName(name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(f.path)));
}
BENCHMARK(loadLargestSong)->Unit(benchmark::kMillisecond);

void eventListOfFullTrack(benchmark::State& state) {
    Fixture f;
    f.form.fileList.setFileName(std::filesystem::path(f.path).filename().string());
    for (auto _ : state) f.form.showEvents(17);
}
BENCHMARK(eventListOfFullTrack)->Unit(benchmark::kMillisecond);

void byteMapPage(benchmark::State& state) {
    Fixture f;
    f.form.fileList.setFileName(std::filesystem::path(f.path).filename().string());
    for (auto _ : state) {
        f.form.tables.pageNo = 1000;
        f.form.onNextPageClicked();
    }
}
BENCHMARK(byteMapPage)->Unit(benchmark::kMicrosecond);

}  // namespace
