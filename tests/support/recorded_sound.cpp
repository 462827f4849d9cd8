/*
 * Reads a whole WAV file into memory, walks its RIFF chunks for the format and the samples, and
 * averages each frame's channels into one mono sample. The measures work on that vector, turning
 * times in seconds into sample indices with the rate. louderThan steps through the sound in
 * windows of a twentieth of a second, measured by loudness.
 */
#include "test_support/recorded_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>

namespace son::test {
namespace {

constexpr double window = 0.05;

// Little-endian: the last byte goes in first and is shifted up, so the bytes 0x34 0x12 give
// 0x1234. The caller keeps at + bytes within b.
std::uint32_t little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = v << 8 | b[at + static_cast<std::size_t>(k)];
    return v;
}

}  // namespace

double RecordedSound::seconds() const { return rate > 0 ? static_cast<double>(mono.size()) / rate : 0; }

double RecordedSound::loudness(double from, double to) const {
    // Negative times count from 0, and indices truncate: at rate 8000, from = 0.1 gives sample
    // 800. The end is clamped to the samples held, and an empty or reversed span gives 0.
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const auto last = std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, to) * rate));
    double sum = 0;
    for (std::size_t k = first; k < last; ++k) sum += mono[k] * mono[k];
    return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0;
}

double RecordedSound::strongestFrequency(double from, double to, double low, double high) const {
    const auto first = static_cast<std::size_t>(from * rate), last = std::min(mono.size(), static_cast<std::size_t>(to * rate));
    // bestPower starts below any power, so the first frequency tried is always taken. Only a
    // strictly greater power replaces it, so the lowest of equal frequencies wins; high below low
    // returns low.
    double best = low, bestPower = -1;
    for (double f = low; f <= high; f += 0.5) {
        // Goertzel: c is twice the cosine of the frequency's phase step per sample, and the
        // recurrence over [first, last) leaves in s1 and s2 what the power needs.
        const double c = 2 * std::cos(2 * std::numbers::pi * f / rate);
        double s1 = 0, s2 = 0;
        for (std::size_t k = first; k < last; ++k) {
            const double s0 = mono[k] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The squared magnitude at f, from the last two states.
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

RecordedSound::Stretch RecordedSound::louderThan(double level) const {
    Stretch found;
    // Only whole windows are measured, so a tail shorter than a window is never looked at. to is
    // the end of the last loud window, so quiet windows between two loud ones fall inside the
    // stretch.
    for (double at = 0; at + window <= seconds(); at += window) {
        if (loudness(at, at + window) <= level) continue;
        if (found.from < 0) found.from = at;
        found.to = at + window;
    }
    return found;
}

RecordedSound readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, and so the empty result.
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), {}};
    RecordedSound sound;
    // Only "RIFF" is checked; the chunks are read from offset 12.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return sound;
    // The chunks after "WAVE": "fmt " says what the samples are, "data" holds them.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::uint32_t size = little(b, at + 4, 4);
        // Offsets within the chunk: the 8-byte chunk header comes first, so channels sit at +10,
        // the rate at +12 and the bits per sample at +22.
        if (tag == "fmt " && at + 24 <= b.size()) {
            sound.channels = static_cast<int>(little(b, at + 10, 2));
            sound.rate = static_cast<int>(little(b, at + 12, 4));
            sound.bits = static_cast<int>(little(b, at + 22, 2));
        }
        if (tag == "data") {
            // A data chunk seen before any fmt chunk leaves bits at 0, and also gives the empty
            // result.
            if (sound.bits != 16 || sound.channels < 1) return {};
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(sound.channels);
            // The chunk's stated size is ignored: frames run to the end of the file, and a last
            // partial frame is dropped. Two channels holding 100 and -300 give -100.
            for (std::size_t f = at + 8; f + frameBytes <= b.size(); f += frameBytes) {
                double sum = 0;
                for (int c = 0; c < sound.channels; ++c) sum += static_cast<std::int16_t>(little(b, f + 2 * static_cast<std::size_t>(c), 2));
                sound.mono.push_back(sum / sound.channels);
            }
            return sound;
        }
        // Chunks are padded to even length: a chunk of size 5 moves at on by 14.
        at += 8 + size + (size % 2);
    }
    // No data chunk gives the empty result, even where fmt was read.
    return {};
}

}  // namespace son::test
