// The whole song: the largest song's MIDI along its arrangement (99 entries, each a pattern of 16
// slots of 2,000 events) beside the MIDI of each of its patterns one by one, and its roll laid out.
#include <benchmark/benchmark.h>

#include "app/song_form.h"
#include "bench_songs.h"
#include "midi/midi_export.h"
#include "registry.h"
#include "views/song_roll.h"

namespace son::bench {
namespace {

struct LoadedSong {
    LoadedSong() {
        form.start();
        form.openSong(largestSong());
    }
    [[nodiscard]] const SongTables& tables() const { return form.song()->tables(); }
    [[nodiscard]] int entries() const { return form.song()->song().arrangeCount(); }
    SongForm form;
};

void songMidi(benchmark::State& state) {
    const LoadedSong song;
    for (auto _ : state) {
        const midi::MidiFile file = midi::exportSong(song.tables(), songTimeline(song.tables(), song.entries()));
        benchmark::DoNotOptimize(file.bytes.data());
    }
}

void patternsMidi(benchmark::State& state) {
    const LoadedSong song;
    for (auto _ : state) {
        for (int entry = 1; entry <= song.entries(); ++entry) {
            const midi::MidiFile file = midi::exportPattern(song.tables(), entry);
            benchmark::DoNotOptimize(file.bytes.data());
        }
    }
}

void songRoll(benchmark::State& state) {
    const LoadedSong song;
    for (auto _ : state) {
        const roll::Scene scene = roll::layOutRoll(roll::songContent(song.tables(), songTimeline(song.tables(), song.entries()), Playing::asPlayed), {});
        benchmark::DoNotOptimize(scene.notes.data());
    }
}

}  // namespace

void registerSong() {
    benchmark::RegisterBenchmark("song/midi of the largest song", songMidi)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("song/midi of each pattern of the largest song", patternsMidi)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("song/roll of the largest song, laid out", songRoll)->Unit(benchmark::kMillisecond);
}

}  // namespace son::bench
