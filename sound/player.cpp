#include "sound/player.h"


#include <chrono>

#include "sound/fluid_library.h"
#include "sound/synth_parts.h"

namespace son::sound {
namespace {

// How often the player's thread looks at the time played and at the end of the music.
constexpr auto tick = std::chrono::milliseconds(15);

// A driver of the output on a synthesizer's settings, or the reason none opened.
fluid_audio_driver_t* openDriver(fluid_settings_t* settings, fluid_synth_t* synth, const AudioOutput& output,
                                 std::string& reason) {
    if (!output.fileName.empty()) fluid().fluid_settings_setstr(settings, "audio.file.name", output.fileName.c_str());
    for (const std::string& driver : output.drivers) {
        if (fluid().fluid_settings_setstr(settings, "audio.driver", driver.c_str()) != FLUID_OK) {
            reason = "FluidSynth has no audio driver \"" + driver + "\"";
            continue;
        }
        if (fluid_audio_driver_t* opened = fluid().new_fluid_audio_driver(settings, synth)) return opened;
        reason = driver + ": " + takeLogged();
    }
    return nullptr;
}

}  // namespace

struct Player::Device {
    fluid_audio_driver_t* driver = nullptr;
    ~Device() {
        if (driver != nullptr) fluid().delete_fluid_audio_driver(driver);
    }
};

std::optional<SoundError> probeAudio(const AudioOutput& output) {
    if (auto missing = openFluid()) return SoundError{noDevice + missing->message};
    fluid_settings_t* settings = fluid().new_fluid_settings();
    fluid_synth_t* synth = settings != nullptr ? fluid().new_fluid_synth(settings) : nullptr;
    std::string reason = "the synthesizer could not start";
    fluid_audio_driver_t* driver = synth != nullptr ? openDriver(settings, synth, output, reason) : nullptr;
    if (driver != nullptr) fluid().delete_fluid_audio_driver(driver);
    if (synth != nullptr) fluid().delete_fluid_synth(synth);
    if (settings != nullptr) fluid().delete_fluid_settings(settings);
    if (driver != nullptr) return std::nullopt;
    return SoundError{noDevice + reason};
}

Player::Player(std::string soundFont, AudioOutput output)
    : soundFont_(std::move(soundFont)), output_(std::move(output)), thread_([this] { run(); }) {}

Player::~Player() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Player::play(midi::Performance performance) {
    {
        const std::lock_guard lock(mutex_);
        wanted_ = std::move(performance);
        stopWanted_ = false;
        status_ = {State::starting, 0, {}};
    }
    wake_.notify_one();
}

void Player::stop() {
    {
        const std::lock_guard lock(mutex_);
        wanted_.reset();
        stopWanted_ = true;
        if (status_.state != State::failed) status_.state = State::idle;
    }
    wake_.notify_one();
}

Player::Status Player::status() const {
    const std::lock_guard lock(mutex_);
    Status now = status_;
    now.seconds = seconds_.load();
    return now;
}

// The device stays open between performances (a sound server may take long to connect); a
// failure closes it.
void Player::finish(State state, const std::string& error) {
    schedule_.reset();
    if (state == State::failed) device_.reset();
    const std::lock_guard lock(mutex_);
    if (status_.state == State::playing || state == State::failed) status_ = {state, 0, error};
}

void Player::start(const midi::Performance& performance) {
    schedule_.reset();
    if (!synth_) {
        auto loaded = Synth::load(soundFont_);
        if (auto* error = std::get_if<SoundError>(&loaded)) return finish(State::failed, error->message);
        synth_ = std::move(std::get<std::unique_ptr<Synth>>(loaded));
    }
    seconds_ = 0;
    schedule_ = std::make_unique<Schedule>(*synth_, performance);
    if (!device_) {
        std::string reason;
        device_ = std::make_unique<Device>();
        device_->driver = openDriver(synth_->parts_->settings, synth_->parts_->synth, output_, reason);
        if (device_->driver == nullptr) return finish(State::failed, noDevice + reason);
    }
    const std::lock_guard lock(mutex_);
    if (status_.state == State::starting) status_.state = State::playing;
}

// The player's thread: takes what is asked for, and while something plays, follows its time and
// ends it when the music has rung out.
void Player::run() {
    for (;;) {
        std::optional<midi::Performance> next;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            const auto asked = [this] { return quitting_ || wanted_ || stopWanted_; };
            // While nothing plays, nothing needs following: the thread sleeps until asked.
            if (schedule_) {
                wake_.wait_for(lock, tick, asked);
            } else {
                wake_.wait(lock, asked);
            }
            if (quitting_) break;
            next = std::move(wanted_);
            wanted_.reset();
            stopping = stopWanted_;
            stopWanted_ = false;
        }
        if (next) {
            start(*next);
        } else if (stopping) {
            finish(State::idle);
        } else if (schedule_) {
            seconds_ = schedule_->elapsed();
            if (schedule_->finished()) finish(State::idle);
        }
    }
    device_.reset();
    schedule_.reset();
}

}  // namespace son::sound
