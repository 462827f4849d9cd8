#include "sound/player.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "output/save_file.h"
#include "sound/fluid_library.h"
#include "sound/synth_parts.h"

namespace son::sound {
namespace {

// How often the player's thread looks at the time played and at the end of the music.
constexpr auto tick = std::chrono::milliseconds(15);

// A driver of the output on a synthesizer's settings, or why none opened: each driver tried in
// turn, with its reason. fileName is where the "file" driver writes.
fluid_audio_driver_t* openDriver(fluid_settings_t* settings, fluid_synth_t* synth, const AudioOutput& output,
                                 const std::string& fileName, std::string& reason) {
    if (!fileName.empty()) fluid().fluid_settings_setstr(settings, "audio.file.name", fileName.c_str());
    std::string tried;
    for (const std::string& driver : output.drivers) {
        if (!tried.empty()) tried += "; ";
        if (fluid().fluid_settings_setstr(settings, "audio.driver", driver.c_str()) != FLUID_OK) {
            tried += "FluidSynth has no audio driver \"" + driver + "\"";
            continue;
        }
        if (fluid_audio_driver_t* opened = fluid().new_fluid_audio_driver(settings, synth)) return opened;
        tried += driver + ": " + takeLogged();
    }
    reason = tried.empty() ? "no audio driver was named" : "tried " + tried;
    return nullptr;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the sound may not go to a file: it would take the song's place, or it is no regular file
// (a FIFO nobody reads would hold the player, and the quit, forever).
std::optional<std::string> audioFileRefusal(const std::string& path, const std::string& song) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return std::nullopt;
    struct stat played {};
    if (!song.empty() && ::stat(song.c_str(), &played) == 0 && target.st_dev == played.st_dev && target.st_ino == played.st_ino) {
        return quotedName(path) + ": is the song played: it is never overwritten";
    }
    if (!S_ISREG(target.st_mode)) return quotedName(path) + ": is no regular file: the sound is written to a file only";
    return std::nullopt;
}

}  // namespace

// The open device; for the "file" driver, the file it writes aside in a folder of its own, which
// the safe writer puts in place when the device closes.
struct Player::Device {
    fluid_audio_driver_t* driver = nullptr;
    std::string target;
    std::string aside;
    std::string song;  // the last song played, which the file never replaces
    bool played = false;  // a device opened ahead and never played writes no file

    static std::unique_ptr<Device> open(Synth::Parts& parts, const AudioOutput& output, std::string& reason) {
        auto device = std::make_unique<Device>();
        device->target = output.fileName;
        if (!device->target.empty()) {
            std::string folder = temporaryFolder() + "/sonview-sound-XXXXXX";
            if (::mkdtemp(folder.data()) == nullptr) {
                reason = "no folder for the sound file: " + std::string(std::strerror(errno));
                return nullptr;
            }
            // The same name, so that FluidSynth picks the file's type by its extension.
            device->aside = folder + "/" + baseName(device->target);
        }
        device->driver = openDriver(parts.settings, parts.synth, output, device->aside, reason);
        if (device->driver == nullptr) {
            device->dropAside();
            return nullptr;
        }
        return device;
    }
    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() { (void)close(); }

    // Stops the sound and puts the file in place; why it could not be, if so.
    std::optional<std::string> close() {
        if (driver == nullptr) return std::nullopt;
        fluid().delete_fluid_audio_driver(std::exchange(driver, nullptr));
        if (aside.empty()) return std::nullopt;
        if (!played) {
            dropAside();
            return std::nullopt;
        }
        std::optional<std::string> error;
        std::ifstream in(aside, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open()) {
            error = "the sound file was not made: " + quotedName(target) + " is left as it was";
        } else if (auto refused = audioFileRefusal(target, song)) {
            error = *refused;
        } else if (auto refusal = saveFile(target, bytes, song)) {
            error = refusal->message();
        }
        dropAside();
        return error;
    }

    // The file made aside, and its folder, go.
    void dropAside() {
        if (aside.empty()) return;
        ::unlink(aside.c_str());
        ::rmdir(aside.substr(0, aside.find_last_of('/')).c_str());
        aside.clear();
    }
};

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

void Player::prepare() {
    {
        const std::lock_guard lock(mutex_);
        if (status_.ready || status_.state != State::idle) return;
        prepareWanted_ = true;
        status_.state = State::connecting;
        ++asked_;
    }
    wake_.notify_one();
}

void Player::play(midi::Performance performance, std::string song) {
    {
        const std::lock_guard lock(mutex_);
        wanted_ = Wanted{std::move(performance), std::move(song)};
        stopWanted_ = false;
        status_ = {State::starting, 0, {}, status_.ready, status_.handled};
        ++asked_;
    }
    wake_.notify_one();
}

void Player::stop() {
    {
        const std::lock_guard lock(mutex_);
        wanted_.reset();
        stopWanted_ = true;
        ++asked_;
        if (status_.state == State::starting || status_.state == State::playing) status_.state = State::idle;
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
    seconds_ = 0;
    std::string why = error;
    if (state == State::failed && device_) {
        if (auto unsaved = device_->close(); unsaved && why.empty()) why = *unsaved;
        device_.reset();
    }
    const std::lock_guard lock(mutex_);
    status_.ready = synth_ && device_;
    if (status_.state == State::playing || state == State::failed) {
        status_.state = state;
        status_.seconds = 0;
        status_.error = why;
    }
}

// Loads the SoundFont and opens the device where not done yet; false, with the player failed
// and the reason given, where either does not.
bool Player::open() {
    if (!synth_) {
        auto loaded = Synth::load(soundFont_);
        if (auto* error = std::get_if<SoundError>(&loaded)) {
            finish(State::failed, error->message);
            return false;
        }
        synth_ = std::move(std::get<std::unique_ptr<Synth>>(loaded));
    }
    if (!device_) {
        std::string reason;
        device_ = Device::open(*synth_->parts_, output_, reason);
        if (!device_) {
            finish(State::failed, noDevice + reason);
            return false;
        }
    }
    const std::lock_guard lock(mutex_);
    status_.ready = true;
    if (status_.state == State::connecting) status_.state = State::idle;
    return true;
}

void Player::start(const Wanted& wanted) {
    schedule_.reset();
    if (!output_.fileName.empty()) {
        if (auto refused = audioFileRefusal(output_.fileName, wanted.song)) return finish(State::failed, *refused);
    }
    if (!open()) return;
    seconds_ = 0;
    schedule_ = std::make_unique<Schedule>(*synth_, wanted.performance);
    device_->played = true;
    if (!wanted.song.empty()) device_->song = wanted.song;
    const std::lock_guard lock(mutex_);
    if (status_.state == State::starting) status_.state = State::playing;
}

// The player's thread: takes what is asked for, and while something plays, follows its time and
// ends it when the music has rung out.
void Player::run() {
    for (;;) {
        std::optional<Wanted> next;
        bool stopping = false;
        bool preparing = false;
        std::uint64_t taken = 0;
        {
            std::unique_lock lock(mutex_);
            const auto asked = [this] { return quitting_ || wanted_ || stopWanted_ || prepareWanted_; };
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
            preparing = std::exchange(prepareWanted_, false);
            taken = asked_;
        }
        // A play opens what it needs itself.
        if (preparing && !next) (void)open();
        if (next) {
            start(*next);
        } else if (stopping) {
            finish(State::idle);
        } else if (schedule_) {
            seconds_ = schedule_->elapsed();
            if (schedule_->finished()) finish(State::idle);
        }
        const std::lock_guard lock(mutex_);
        status_.handled = taken;
    }
    schedule_.reset();
    device_.reset();
}

}  // namespace son::sound
