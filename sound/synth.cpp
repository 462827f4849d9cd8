/*
 * Makes sound from a performance with FluidSynth opened on demand. load builds the settings, the
 * synthesizer and a sequencer timed by the synthesizer's own samples into a Synth's Parts. A
 * Schedule clears that sequencer, resets the synthesizer and queues every channel message at its
 * millisecond past the sequencer's current tick. render then pulls fixed blocks from the
 * synthesizer until the schedule is finished or the longest render is reached. findSoundFont and
 * sampleRates ask FluidSynth through settings made and deleted on the spot, and wavHeader lays out
 * the header for rendered samples.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "sound/fluid_library.h"
#include "sound/synth_parts.h"

#include "song/name_text.h"

namespace son::sound {
namespace {

// Where Debian's default General MIDI SoundFont lives, whichever package provides it.
constexpr const char* debianDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
// Frames per block: a block holds 512 × 2 = 1024 samples, and since render checks its limit before
// each block, a render may run up to 511 frames past it.
constexpr int renderBlock = 512;
constexpr int polyphony = 48;

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The default SoundFont FluidSynth was built to use, where it names one that is there.
std::optional<std::string> builtInDefault() {
    // A non-empty result from openFluid means the library cannot be opened, so no default can be
    // asked for.
    if (openFluid()) return std::nullopt;  // loading the synthesizer will say why
    fluid_settings_t* settings = fluid().new_fluid_settings();
    char* named = nullptr;
    std::optional<std::string> found;
    // The name counts only when the call succeeds, names something and that is a regular file; if
    // the settings could not be made, there is none.
    if (settings != nullptr && fluid().fluid_settings_getstr_default(settings, "synth.default-soundfont", &named) == FLUID_OK &&
        named != nullptr && isFile(named)) {
        found = named;
    }
    if (settings != nullptr) fluid().delete_fluid_settings(settings);
    return found;
}

// The synthesizer's channels: sixteen for each of the four ports a song's 64 channels take.
constexpr int portChannels = 16;
// Port p, channel c lands on synthesizer channel p × 16 + c, so the 64 channels run 0 to 63.
constexpr int synthChannels = 4 * portChannels;
constexpr int drumBank = 128;

// One channel message on an event: what its status says, on its port's channel.
bool setMessage(fluid_event_t* event, const midi::TimedMessage& timed) {
    const midi::MessageBytes& m = timed.message;
    // Example: status 0x93 on port 1 gives 16 + 3 = 19; a message shorter than three bytes reads
    // its missing data bytes as 0.
    const int channel = timed.port * portChannels + (m[0] & 0x0F);
    const int d1 = m.size() > 1 ? m[1] : 0;
    const int d2 = m.size() > 2 ? m[2] : 0;
    // The high nibble chooses the kind; system messages (0xF) return false and are never queued.
    switch (m[0] >> 4) {
        case 0x8: fluid().fluid_event_noteoff(event, channel, static_cast<short>(d1)); return true;
        case 0x9: fluid().fluid_event_noteon(event, channel, static_cast<short>(d1), static_cast<short>(d2)); return true;
        case 0xA: fluid().fluid_event_key_pressure(event, channel, static_cast<short>(d1), d2); return true;
        case 0xB: fluid().fluid_event_control_change(event, channel, static_cast<short>(d1), static_cast<short>(d2)); return true;
        case 0xC: fluid().fluid_event_program_change(event, channel, d1); return true;
        case 0xD: fluid().fluid_event_channel_pressure(event, channel, d1); return true;
        // The 14-bit bend joins the low seven bits d1 with the high seven d2: d1 = 0, d2 = 0x40
        // gives 8192.
        case 0xE: fluid().fluid_event_pitch_bend(event, channel, d1 | d2 << 7); return true;
        default: return false;
    }
}

// Little-endian, as RIFF wants: 0xAC44 is written 0x44 then 0xAC.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(tag[k]));
}

}  // namespace

std::variant<std::string, SoundError> findSoundFont(const std::optional<std::string>& asked) {
    if (asked) {
        // A SoundFont that is asked for and absent is an error, with no fallback to a default.
        if (isFile(*asked)) return *asked;
        return SoundError{quotedName(*asked) + " is no SoundFont file"};
    }
    if (std::optional<std::string> built = builtInDefault()) return *built;
    if (isFile(debianDefaultSoundFont)) return std::string(debianDefaultSoundFont);
    return SoundError{"no General MIDI SoundFont is installed: install timgm6mb-soundfont (small) or fluid-soundfont-gm, "
                      "or name a SoundFont file"};
}

Synth::~Synth() = default;

void Synth::write(std::int16_t* frames, int count) {
    // Left and right go to the same interleaved buffer, at offsets 0 and 1, each with a stride of
    // two samples, so count frames fill 2 × count samples.
    fluid().fluid_synth_write_s16(parts_->synth, count, frames, 0, channels, frames, 1, channels);
}

std::variant<std::unique_ptr<Synth>, SoundError> Synth::load(const std::string& soundFont, int rate, double gain) {
    // Checked first, so that every fluid() call below has the library.
    if (auto missing = openFluid()) return *missing;
    std::unique_ptr<Synth> made(new Synth);
    made->rate_ = rate;
    made->parts_ = std::make_unique<Parts>();
    Parts& parts = *made->parts_;
    parts.settings = fluid().new_fluid_settings();
    // An early return drops made, and the Parts destructor deletes whatever was made up to there.
    if (parts.settings == nullptr) return SoundError{"the synthesizer could not start: " + takeLogged()};
    if (fluid().fluid_settings_setnum(parts.settings, "synth.sample-rate", rate) != FLUID_OK) {
        return SoundError{"the synthesizer does not take a sample rate of " + std::to_string(rate) + " Hz"};
    }
    fluid().fluid_settings_setnum(parts.settings, "synth.gain", gain);
    // Voices enough for sixteen slots of layered sounds (the General MIDI modules of the songs'
    // day had 24 to 32); a dense track renders some 50 times faster than it plays. The chorus
    // costs a tenth of the render and adds little to these songs.
    fluid().fluid_settings_setint(parts.settings, "synth.polyphony", polyphony);
    fluid().fluid_settings_setint(parts.settings, "synth.chorus.active", 0);
    fluid().fluid_settings_setint(parts.settings, "synth.midi-channels", synthChannels);
    parts.synth = fluid().new_fluid_synth(parts.settings);
    if (parts.synth == nullptr) return SoundError{"the synthesizer could not start: " + takeLogged()};
    if (fluid().fluid_synth_sfload(parts.synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        return SoundError{quotedName(soundFont) + " could not be loaded as a SoundFont: " + takeLogged()};
    }
    // Time runs with the synthesizer's samples, not the wall clock: a render runs as fast as it
    // can, and a playback keeps step with the sound card.
    parts.sequencer = fluid().new_fluid_sequencer2(0);
    if (parts.sequencer == nullptr) return SoundError{"the sequencer could not start: " + takeLogged()};
    // Every event a Schedule sends goes to this destination.
    parts.destination = fluid().fluid_sequencer_register_fluidsynth(parts.sequencer, parts.synth);
    if (parts.destination == FLUID_FAILED) return SoundError{"the sequencer could not start: " + takeLogged()};
    return made;
}

// Drops whatever an earlier performance left queued, then silences the synthesizer.
void Schedule::clear() {
    const Synth::Parts& parts = *synth_.parts_;
    // -1 as source and as type removes every queued event bound for the synthesizer.
    fluid().fluid_sequencer_remove_events(parts.sequencer, -1, parts.destination, -1);
    fluid().fluid_synth_all_sounds_off(parts.synth, -1);
}

Schedule::Schedule(Synth& synth, const midi::Performance& performance) : synth_(synth) {
    const Synth::Parts& parts = *synth.parts_;
    clear();
    // The reset follows the clear so that nothing still queued can sound on the fresh channels.
    fluid().fluid_synth_system_reset(parts.synth);
    // Channel 10 of every port is a drum channel, as it is on the first.
    for (int channel = portChannels + 9; channel < synthChannels; channel += portChannels) {
        fluid().fluid_synth_set_channel_type(parts.synth, channel, CHANNEL_TYPE_DRUM);
        fluid().fluid_synth_bank_select(parts.synth, channel, drumBank);
    }
    fluid_sequencer_t* sequencer = parts.sequencer;
    // Events are sent relative to this tick, so a later performance on the same long-lived
    // sequencer still starts at its own time 0.
    startMs_ = fluid().fluid_sequencer_get_tick(sequencer);
    // One event, filled anew for each message, is deleted only after the last send.
    fluid_event_t* event = fluid().new_fluid_event();
    fluid().fluid_event_set_source(event, -1);
    fluid().fluid_event_set_dest(event, parts.destination);
    for (const midi::TimedMessage& timed : performance.messages) {
        if (timed.message.empty() || !setMessage(event, timed)) continue;
        const double at = performance.secondsAt(timed.ticks);
        // A message at 1.2345 s goes to startMs_ + 1235; the final 1 makes the time absolute.
        fluid().fluid_sequencer_send_at(sequencer, event, startMs_ + static_cast<unsigned>(std::lround(at * 1000)), 1);
        musicEnd_ = std::max(musicEnd_, at);
    }
    fluid().delete_fluid_event(event);
    // A performance ending after its last message, as with trailing silence, plays that silence
    // too.
    musicEnd_ = std::max(musicEnd_, performance.secondsAt(performance.end));
}

// A dropped schedule leaves nothing queued and nothing sounding, which a stop or a new performance
// relies on.
Schedule::~Schedule() { clear(); }

double Schedule::elapsed() const { return (fluid().fluid_sequencer_get_tick(synth_.parts_->sequencer) - startMs_) / 1000.0; }

bool Schedule::finished() const {
    const double now = elapsed();
    // Before the music's end a schedule is never finished, even in silence.
    if (now <= musicEnd_) return false;
    return fluid().fluid_synth_get_active_voice_count(synth_.parts_->synth) == 0 || now > musicEnd_ + longestRelease;
}

std::optional<RateRange> sampleRates() {
    if (openFluid()) return std::nullopt;
    fluid_settings_t* settings = fluid().new_fluid_settings();
    if (settings == nullptr) return std::nullopt;
    double lowest = 0, highest = 0;
    const bool asked = fluid().fluid_settings_getnum_range(settings, "synth.sample-rate", &lowest, &highest) == FLUID_OK;
    fluid().delete_fluid_settings(settings);
    if (!asked) return std::nullopt;
    // Rounding inward keeps both ends inside the range: 8000.5 to 96000.7 gives 8001 to 96000.
    return RateRange{static_cast<int>(std::ceil(lowest)), static_cast<int>(std::floor(highest))};
}

double longestRender(const midi::Performance& performance) {
    std::int32_t last = performance.end;
    for (const midi::TimedMessage& timed : performance.messages) last = std::max(last, timed.ticks);
    // Example: music ending at 60 s gives 60 + 5 + 1 = 66 s, or 2,910,600 frames at 44,100 Hz.
    return performance.secondsAt(last) + longestRelease + 1;
}

std::uint64_t render(Synth& synth, const midi::Performance& performance, const SoundSink& sink,
                     const std::function<void(double)>& progress) {
    // The schedule lives for the render alone; its destructor clears the queue when render
    // returns, even after the sink stops it.
    const Schedule schedule(synth, performance);
    std::vector<std::int16_t> block(renderBlock * channels);
    const double end = schedule.musicEnd();
    const auto most = static_cast<std::uint64_t>(longestRender(performance) * synth.rate());
    std::uint64_t frames = 0;
    while (!schedule.finished() && frames < most) {
        synth.write(block.data(), renderBlock);
        frames += renderBlock;
        if (!sink(block.data(), block.size())) break;
        // Progress is told only for music with a positive end, capped at 1, and 1 is always told
        // last.
        if (progress && end > 0) progress(std::min(1.0, schedule.elapsed() / end));
    }
    if (progress) progress(1.0);
    return frames;
}

std::optional<std::vector<std::uint8_t>> wavHeader(std::uint64_t dataBytes, int rate) {
    // The RIFF size field holds 36 + data, so data above 0xFFFFFFFF − 36 bytes cannot be
    // described.
    if (dataBytes > largestWavData) return std::nullopt;
    const auto data = static_cast<std::uint32_t>(dataBytes);
    std::vector<std::uint8_t> out;
    out.reserve(wavHeaderBytes);
    putTag(out, "RIFF");
    // The RIFF size counts every byte after its own eight-byte tag and size.
    put32(out, static_cast<std::uint32_t>(wavHeaderBytes - 8) + data);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44,100 × 2 × 2 = 176,400; the block align below is 4 bytes per frame.
    put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, data);
    return out;
}

}  // namespace son::sound
