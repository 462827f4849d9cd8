// A whole archive at once: sondump export and catalog over a tree of 1,000 songs in ten folders
// (half of them the two example songs, half a song made with the writer that plays 12,000 notes), beside scan of the same tree and beside writing the files the export writes (the same
// bytes through the same safe writer, on every core): the export's own work is what it takes
// beyond the writing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/ordered_work.h"
#include "archive/tree_export.h"
#include "song_writer/song_writer.h"
#include "output/save_file.h"
#include "registry.h"
#include "sondump/catalog.h"
#include "sondump/export_tree.h"
#include "sondump/scan.h"

namespace {

namespace fs = std::filesystem;

constexpr int songCount = 1000;
constexpr int folderCount = 10;

const fs::path benchRoot = fs::temp_directory_path() / "sonview_bench_archive_mixed";

// A typical song as it plays: 8 entries of 8 patterns, each pattern playing ten tracks of 150
// notes and their NoteOffs.
son::writer::Bytes playedSongBytes() {
    using namespace son::writer;
    Song song;
    for (int n = 0; n < 8; ++n) {
        song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n), .start = tickOf(1 + 16 * n)}));
    }
    LoadedTrack track{trackHeader({.name = "played"}), {}};
    for (int n = 0; n < 150; ++n) {
        track.events.push_back(note(barOne + 48 * n, static_cast<std::uint8_t>(48 + n % 24)));
        track.events.push_back(noteOff(barOne + 48 * n + 24, static_cast<std::uint8_t>(48 + n % 24)));
    }
    track.events.push_back(endMarker());
    song.tracks.assign(10, track);
    for (std::size_t p = 0; p < 8; ++p) {
        for (std::size_t slot = 0; slot < 10; ++slot) song.slots[p][slot] = loadedTrackOffset(song, slot);
    }
    return write(song);
}

std::string writeTree() {
    const fs::path root = benchRoot / "songs";
    if (fs::exists(benchRoot / "done")) return root.string();
    fs::remove_all(benchRoot);
    const son::writer::Bytes played = playedSongBytes();
    for (int k = 0; k < songCount; ++k) {
        const fs::path folder = root / ("folder" + std::to_string(k % folderCount));
        fs::create_directories(folder);
        const fs::path song = folder / ("S" + std::to_string(k) + ".SON");
        if (k % 2 == 0) {
            son::writer::writeFile(song.string(), played);
        } else {
            fs::copy_file(fs::path(SONVIEW_EXAMPLES_DIR) / (k % 4 == 1 ? "HARBOUR.SON" : "SKETCH.SON"), song);
        }
    }
    son::writer::writeFile((benchRoot / "done").string(), {});
    return root.string();
}

void counted(benchmark::State& state) {
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(songCount) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void scanTree(benchmark::State& state) {
    const std::string root = writeTree();
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(son::runScan({root}, false, {}, out, err));
    }
    counted(state);
}

son::dump::Request exportRequest(const std::string& root, const fs::path& outDir, bool force) {
    son::dump::Request rq;
    rq.paths = {root};
    rq.output = outDir.string();
    rq.force = force;
    return rq;
}

void exportTree(benchmark::State& state) {
    const std::string root = writeTree();
    const son::dump::Request rq = exportRequest(root, benchRoot / "exported", true);
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(son::runExport(rq, {}, out, err));
    }
    counted(state);
}

// The export's files written again as they are, without reading or converting a song.
void writeExportedFiles(benchmark::State& state) {
    const std::string root = writeTree();
    const fs::path exported = benchRoot / "exported";
    std::ostringstream out, err;
    son::runExport(exportRequest(root, exported, false), {}, out, err);  // what an earlier run did not write
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const son::ExportItem& item : son::exportPlan({root}, exported.string())) {
        const fs::path midi = item.output + ".mid";
        std::ifstream in(midi, std::ios::binary);
        const fs::path copy = benchRoot / "written" / midi.lexically_relative(exported);
        fs::create_directories(copy.parent_path());
        files.emplace_back(copy.string(), std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    for (auto _ : state) {
        son::inOrderOnEveryCore(
            files, [] { return std::make_unique<int>(0); },
            [](const auto& file, int&) { return son::saveFile(file.first, file.second, {}).has_value(); },
            [](std::size_t, const bool*) { return true; });
    }
    counted(state);
}

void catalogTree(benchmark::State& state) {
    const std::string root = writeTree();
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(son::runCatalog({root}, son::CatalogFormat::csv, false, {}, out, err));
    }
    counted(state);
}

}  // namespace

void son::bench::registerArchive() {
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
    } archive[] = {{"archive/scan of 1,000 songs", scanTree},
                   {"archive/export of 1,000 songs as MIDI", exportTree},
                   {"archive/writing the export's 1,000 MIDI files", writeExportedFiles},
                   {"archive/catalog of 1,000 songs", catalogTree}};
    for (const auto& [name, run] : archive) benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime();
}
