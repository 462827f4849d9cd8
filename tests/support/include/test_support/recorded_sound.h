// A WAV file as the sound tests measure it: its samples with the channels mixed, how loud a
// stretch of it is, and which frequency is strongest in one.
#pragma once

#include <string>
#include <vector>

namespace son::test {

struct RecordedSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<double> mono;

    [[nodiscard]] double seconds() const;
    // The root mean square of the samples from one time to another.
    [[nodiscard]] double loudness(double from, double to) const;
    // The frequency with the most energy from one time to another, to half a hertz between two
    // bounds (the Goertzel filter at each).
    [[nodiscard]] double strongestFrequency(double from, double to, double low, double high) const;
    // The times of the first and the last twentieth of a second louder than a level; none (a
    // negative start) where none is.
    struct Stretch {
        double from = -1, to = -1;
    };
    [[nodiscard]] Stretch louderThan(double level) const;
};

// A 16-bit PCM WAV file; its data runs to the end of the file whatever the header says, so that
// a recording stopped by a signal reads whole. Empty where the file is no such WAV.
[[nodiscard]] RecordedSound readWav(const std::string& path);

}  // namespace son::test
