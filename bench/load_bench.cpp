// How long the work behind a click takes: a load of the largest song the format allows, the
// event list of a full track, and a page of the byte map.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/song_form.h"
#include "song_writer/song_writer.h"

namespace {

using namespace son::writer;

// 99 entries and 183 tracks of 2000 events: the longest song that loads.
std::string writeLargestSong() {
    Song song;
    for (int n = 0; n < 99; ++n) song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n)}));
    LoadedTrack track{trackHeader({.name = "full"}), {}};
    for (int e = 0; e < 1999; ++e) track.events.push_back(note(barOne + e, 60));
    track.events.push_back(endMarker());
    song.tracks.assign(183, track);
    for (std::size_t p = 0; p < 100; ++p) song.slots[p].fill(loadedTrackOffset(song, p));
    const auto path = std::filesystem::temp_directory_path() / "sonview_bench_largest.SON";
    writeFile(path.string(), write(song));
    return path.string();
}

struct Fixture {
    Fixture() : tables(son::makeSongTables()), form(*tables) {
        form.start();
        form.folderList.setPath(std::filesystem::path(path).parent_path().string());
    }
    std::string path = writeLargestSong();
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
