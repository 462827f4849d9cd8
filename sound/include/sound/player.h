// Plays performances through the desktop's sound server, one at a time, on a thread of its own:
// loading the SoundFont and opening the audio device (once each: the device stays open, silent,
// between performances; prepare does both ahead of the first play) never hold up the caller, who
// asks for the state and the time played as often as it likes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sound/synth.h"

namespace son::sound {

// Where sound goes: the audio drivers FluidSynth tries in turn (the desktop's sound server,
// then ALSA), and for FluidSynth's "file" driver the file it writes. That file is made aside
// and written by the safe writer when the device closes, once something has played: never over
// the song played, never into a FIFO or a device.
struct AudioOutput {
    std::vector<std::string> drivers{"pulseaudio", "pipewire", "alsa"};
    std::string fileName;
};

// How a failure to open an audio device begins.
inline constexpr const char* noDevice = "no audio device: ";

class Player {
public:
    // connecting: loading the SoundFont and opening the device, asked by prepare.
    enum class State { idle, connecting, starting, playing, failed };
    struct Status {
        State state = State::idle;
        double seconds = 0;  // played of the current performance
        std::string error;   // why the last start failed
        bool ready = false;  // the SoundFont loaded and the device open: a play sounds at once
        // How many plays and stops the player's thread has carried out; one that was replaced
        // before the thread took it counts too.
        std::uint64_t handled = 0;
    };

    Player(std::string soundFont, AudioOutput output);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Loads the SoundFont and opens the device now, so that the first play sounds at once; a
    // failure shows in the status as a failed start does.
    void prepare();
    // Stops what plays and plays this from its start; song names the file it comes from.
    void play(midi::Performance performance, std::string song = {});
    void stop();
    [[nodiscard]] Status status() const;

private:
    struct Wanted {
        midi::Performance performance;
        std::string song;
    };
    void run();
    [[nodiscard]] bool open();
    void start(const Wanted& wanted);
    void finish(State state, const std::string& error = {});

    std::string soundFont_;
    AudioOutput output_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Wanted> wanted_;
    bool stopWanted_ = false;
    bool prepareWanted_ = false;
    std::uint64_t asked_ = 0;
    bool quitting_ = false;
    Status status_;
    std::atomic<double> seconds_{0};
    // Owned by the player's thread alone.
    std::unique_ptr<Synth> synth_;
    std::unique_ptr<Schedule> schedule_;
    struct Device;
    std::unique_ptr<Device> device_;
    std::thread thread_;
};

}  // namespace son::sound
