// Sound: the render of the largest song's longest track (2,000 events) beside the length of its
// music, and how soon Play's player is playing once asked, its SoundFont loaded and its device
// open (FluidSynth's file driver, so that no sound card is needed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/song_form.h"
#include "bench_songs.h"
#include "registry.h"
#include "sound/player.h"
#include "sound/synth.h"

namespace son::bench {
namespace {

struct Loaded {
    Loaded() {
        form.start();
        form.openSong(largestSong());
        form.arrangementList.click(1);
        form.slotList.click(0);
    }
    SongForm form;
};

// The length of the music of each render is the counter music_s; render_x_real_time is that
// over the render's time.
void renderLongestTrack(benchmark::State& state) {
    const Loaded loaded;
    const auto font = sound::findSoundFont(std::nullopt);
    if (!std::holds_alternative<std::string>(font)) return state.SkipWithError("no General MIDI SoundFont");
    auto made = sound::Synth::load(std::get<std::string>(font));
    if (!std::holds_alternative<std::unique_ptr<sound::Synth>>(made)) return state.SkipWithError("the SoundFont did not load");
    sound::Synth& synth = *std::get<std::unique_ptr<sound::Synth>>(made);
    const midi::Performance performance = loaded.form.playable()->performance;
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
    benchmark::RegisterBenchmark("sound/play starts, device open", startPlaying)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace son::bench
