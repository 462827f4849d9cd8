// Sound: the render of the largest song's longest track (2,000 events) beside the length of its
// music, the render of whole songs of 8 and of 32 entries (whose time should grow as their music
// does), and how soon Play's player is playing once asked, its SoundFont loaded and its device
// open (FluidSynth's file driver, so that no sound card is needed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/song_form.h"
#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "bench_songs.h"
#include "registry.h"
#include "sound/player.h"
#include "sound/synth.h"

namespace son::bench {
namespace {

struct Loaded {
    explicit Loaded(const std::string& path = largestSong()) {
        form.start();
        form.openSong(path);
        form.arrangementList.click(1);
        form.slotList.click(0);
    }
    SongForm form;
};

std::unique_ptr<sound::Synth> loadSynth(benchmark::State& state) {
    const auto font = sound::findSoundFont(std::nullopt);
    if (!std::holds_alternative<std::string>(font)) {
        state.SkipWithError("no General MIDI SoundFont");
        return nullptr;
    }
    auto made = sound::Synth::load(std::get<std::string>(font));
    if (!std::holds_alternative<std::unique_ptr<sound::Synth>>(made)) {
        state.SkipWithError("the SoundFont did not load");
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<sound::Synth>>(made));
}

// Renders the performance as often as the state asks; the length of its music is the counter
// music_s.
void renderEach(benchmark::State& state, sound::Synth& synth, const midi::Performance& performance) {
    double music = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        const std::uint64_t frames = sound::render(synth, performance, [&sum](const std::int16_t* samples, std::size_t) {
            sum += samples[0];
            return true;
        });
        music = static_cast<double>(frames) / synth.rate();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["music_s"] = music;
}

void renderLongestTrack(benchmark::State& state) {
    const Loaded loaded;
    if (const std::unique_ptr<sound::Synth> synth = loadSynth(state)) renderEach(state, *synth, loaded.form.playable()->performance);
}

// The whole song along its arrangement, as render --song plays it.
void renderSong(benchmark::State& state, int entries) {
    const Loaded loaded(songOfEntries(entries));
    const OpenSong& song = *loaded.form.song();
    const midi::Performance performance = midi::performSong(song.tables(), songTimeline(song.tables(), song.song().arrangeCount()));
    if (const std::unique_ptr<sound::Synth> synth = loadSynth(state)) renderEach(state, *synth, performance);
}

// From play() until the player says it plays, the SoundFont loaded and the device opened ahead,
// as the window does once a song is shown.
void startPlaying(benchmark::State& state) {
    const Loaded loaded;
    const auto font = sound::findSoundFont(std::nullopt);
    if (!std::holds_alternative<std::string>(font)) return state.SkipWithError("no General MIDI SoundFont");
    const std::string file = (std::filesystem::temp_directory_path() / "sonview-bench-played.wav").string();
    sound::Player player(std::get<std::string>(font), {{"file"}, file});
    const midi::Performance performance = loaded.form.playable()->performance;
    const auto waitFor = [&player](sound::Player::State wanted) {
        while (player.status().state != wanted) std::this_thread::sleep_for(std::chrono::microseconds(100));
    };
    player.prepare();
    while (!player.status().ready) {
        if (player.status().state == sound::Player::State::failed) return state.SkipWithError(player.status().error.c_str());
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (auto _ : state) {
        player.play(performance);
        waitFor(sound::Player::State::playing);
    }
    player.stop();
    std::filesystem::remove(file);
}

}  // namespace

void registerSound() {
    benchmark::RegisterBenchmark("sound/render of a 2000-event track", renderLongestTrack)->Unit(benchmark::kMillisecond);
    for (const int entries : {8, 32}) {
        benchmark::RegisterBenchmark(("sound/render of a song of " + std::to_string(entries) + " entries").c_str(), renderSong, entries)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("sound/play starts, device open", startPlaying)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace son::bench
