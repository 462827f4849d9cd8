// Sound from a performance (what the MIDI export would write): a FluidSynth synthesizer with a
// General MIDI SoundFont, fed the export's channel messages in time by FluidSynth's sequencer,
// which runs on the synthesizer's own sample clock. The same schedule renders a file faster than
// real time and plays through the desktop's sound server. This is the one place that links
// FluidSynth.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "midi/midi_export.h"

namespace son::sound {

// Why a sound could not be made, as a sentence for the user.
struct SoundError {
    std::string message;
};

// FluidSynth prints nothing of its own; the last error it logged on this thread, escaped, for
// such a sentence.
[[nodiscard]] std::string takeLogged();

// The SoundFont to play with: the one asked for (which must be there), else the system's default
// General MIDI SoundFont; else an error naming the Debian packages that provide one.
[[nodiscard]] std::variant<std::string, SoundError> findSoundFont(const std::optional<std::string>& asked);

inline constexpr int defaultRate = 44'100;
inline constexpr int channels = 2;
// The synthesizer's gain: FluidSynth's own (0.2) leaves a General MIDI song some 14 dB below
// full scale; at 1 the example songs, as played, peak from -11 to -1 dBFS without clipping.
// FluidSynth takes 0 to 10.
inline constexpr double defaultGain = 1.0;
inline constexpr double loudestGain = 10.0;

// How long the sound may ring on after the last event before the render ends regardless.
inline constexpr double longestRelease = 5.0;

// A synthesizer with its SoundFont loaded, at a sample rate.
class Synth {
public:
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    [[nodiscard]] static std::variant<std::unique_ptr<Synth>, SoundError> load(const std::string& soundFont,
                                                                                int rate = defaultRate,
                                                                                double gain = defaultGain);
    [[nodiscard]] int rate() const { return rate_; }
    // The next frames of sound, interleaved 16-bit stereo, as the sequencer's events make them.
    void write(std::int16_t* frames, int count);

private:
    friend class Schedule;
    friend class Player;
    Synth() = default;

    struct Parts;
    std::unique_ptr<Parts> parts_;
    int rate_ = defaultRate;
};

// A performance's messages queued on a synthesizer's sequencer from its time 0: all notes off
// and the synthesizer reset first.
class Schedule {
public:
    Schedule(Synth& synth, const midi::Performance& performance);
    ~Schedule();
    Schedule(const Schedule&) = delete;
    Schedule& operator=(const Schedule&) = delete;

    // Seconds since the schedule's time 0, as the synthesizer has played them.
    [[nodiscard]] double elapsed() const;
    // Where the music ends: the last message's time.
    [[nodiscard]] double musicEnd() const { return musicEnd_; }
    // Whether the music is over and every voice has died away (or rung for the longest release).
    [[nodiscard]] bool finished() const;

private:
    void clear();

    Synth& synth_;
    unsigned startMs_ = 0;
    double musicEnd_ = 0;
};

// The sample rates the synthesizer takes, lowest and highest; none where it cannot be asked
// (loading it then says why).
struct RateRange {
    int lowest = 0;
    int highest = 0;
};
[[nodiscard]] std::optional<RateRange> sampleRates();

// The longest a render of the performance lasts, in seconds: its music and the longest release.
[[nodiscard]] double longestRender(const midi::Performance& performance);

// Where a render's sound goes, a block at a time: interleaved 16-bit stereo samples. False stops
// the render.
using SoundSink = std::function<bool(const std::int16_t* samples, std::size_t count)>;

// Renders a performance into the sink, the music and its release, never longer than
// longestRender says; the frames it made. progress is told the share done, from 0 to 1.
std::uint64_t render(Synth& synth, const midi::Performance& performance, const SoundSink& sink,
                     const std::function<void(double)>& progress = {});

// A RIFF WAVE file's header for 16-bit stereo sound of dataBytes at a rate. RIFF counts in 32
// bits: no header is made for more than it can hold.
inline constexpr std::size_t wavHeaderBytes = 44;
inline constexpr std::uint64_t largestWavData = 0xFFFF'FFFFull - (wavHeaderBytes - 8);
[[nodiscard]] std::optional<std::vector<std::uint8_t>> wavHeader(std::uint64_t dataBytes, int rate);

}  // namespace son::sound
