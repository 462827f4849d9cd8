// The work behind a click, with no window: the floor of a load (reading the file and copying its
// bytes once), the check, the load and the whole file click of each song, and the views of the
// largest song.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/song_form.h"
#include "bench_songs.h"
#include "registry.h"
#include "song/byte_search.h"
#include "song/open_song.h"
#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/song_load.h"
#include "views/byte_hits.h"
#include "text/field_text.h"

namespace son::bench {
namespace {

FileBytes readWhole(const std::string& path) {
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
    const FileBytes bytes = readWhole(path);
    for (auto _ : state) {
        FileBytes copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        const auto begin = std::chrono::steady_clock::now();
        auto checked = checkSong(path, std::move(copy));
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(checked);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

CheckedSong checked(const std::string& path) { return std::get<CheckedSong>(readSong(path)); }

void load(benchmark::State& state, const std::string& path) {
    const CheckedSong song = checked(path);
    const auto tables = makeSongTables();
    for (auto _ : state) loadSong(*tables, song);
}

// A form on the songs' folder, with the song at path loaded.
struct LoadedForm {
    explicit LoadedForm(const std::string& path) {
        form.start();
        form.openSong(path);
    }
    SongForm form;
};

void click(benchmark::State& state, const std::string& path) {
    LoadedForm f(path);
    const std::string name = std::filesystem::path(path).filename().string();
    for (auto _ : state) f.form.fileList.setFileName(name);
}

void eventList(benchmark::State& state, bool showNoteOff) {
    LoadedForm f(largestSong());
    if (!showNoteOff) f.form.noteOffCheck.click();
    for (auto _ : state) f.form.showEvents(layout::firstLoadedTrack);
}

void patternView(benchmark::State& state) {
    LoadedForm f(largestSong());
    for (auto _ : state) f.form.showPattern(50, 51);
}

void byteMapPage(benchmark::State& state) {
    LoadedForm f(largestSong());
    f.form.goTo("p1000");
    for (int k = 0; auto _ : state) {
        if (k++ % 2 == 0) {
            f.form.onNextPageClicked();
        } else {
            f.form.onPreviousPageClicked();
        }
    }
}

void fieldMap(benchmark::State& state) {
    const CheckedSong song = checked(largestSong());
    for (auto _ : state) benchmark::DoNotOptimize(FieldMap(song));
}

// A word the song does not hold, so every position is tried, in both of text's matches.
void searchText(benchmark::State& state) {
    const CheckedSong song = checked(largestSong());
    const std::string word = "harbour";
    const std::vector<std::uint8_t> text(word.begin(), word.end());
    for (auto _ : state) benchmark::DoNotOptimize(findText(song.bytes(), text));
}

// A note name, which the search finds in every Note and NoteOff of every track as well as in
// the text: it should cost about what the text search does.
void searchNoteName(benchmark::State& state) {
    const OpenSong song(checked(largestSong()));
    for (auto _ : state) benchmark::DoNotOptimize(findTextHits(song.bytes(), "D4", &song.tables(), song.fields()));
}

}  // namespace

void registerCore() {
    for (const auto& [size, path] : {std::pair{"largest", largestSong()}, std::pair{"typical", typicalSong()},
                                     std::pair{"smallest", smallestSong()}}) {
        const std::string name = size;
        benchmark::RegisterBenchmark(("floor/" + name).c_str(), floorReadAndCopy, path)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("check/" + name).c_str(), check, path)->Unit(benchmark::kMicrosecond)->UseManualTime();
        benchmark::RegisterBenchmark(("load/" + name).c_str(), load, path)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("click/" + name).c_str(), click, path)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("view/event list of 2000 events, NoteOff shown", eventList, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("view/event list of 2000 events, NoteOff hidden", eventList, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("view/pattern", patternView)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("view/byte-map page", byteMapPage)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("view/field map, largest song", fieldMap)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("search/a text over the largest song", searchText)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("search/a note name over the largest song", searchNoteName)->Unit(benchmark::kMicrosecond);
}

}  // namespace son::bench
