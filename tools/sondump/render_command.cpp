// sondump render: a track or a pattern played through the synthesizer into a WAV file, faster
// than real time, with a progress line where stderr is a terminal. The sound streams through a
// temporary file, never held whole: its length is checked against a limit first, and a sound
// larger than a WAV file can say is refused before it is made.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <variant>
#include <vector>

#include "output/save_file.h"
#include "sondump/commands.h"
#include "sondump/sondump.h"

namespace son::dump {
namespace {

// Rounds up to whole seconds, then splits them into hours, minutes and seconds. Example: 3725.2 s
// becomes 3726, which prints as 1:02:06.
std::string clockText(double seconds) {
    const auto whole = static_cast<long long>(std::ceil(seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// Reads errno, so it must run right after the failing call, before anything else can change it.
std::string systemReason() { return std::strerror(errno); }

// A file of no name in the temporary folder, gone when closed.
int unnamedFile() {
    const std::string folder = temporaryFolder();
    // O_TMPFILE makes an unnamed file that vanishes on close. Where the filesystem lacks it
    // (EOPNOTSUPP), or the kernel does not know it and treats the folder as a directory (EISDIR),
    // a named file is made instead; any other error is returned as it is.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    std::string name = folder + "/sondump-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    // Unlinking leaves the open descriptor usable while no name remains in the folder.
    if (named >= 0) ::unlink(name.c_str());
    return named;
}

bool writeAll(int fd, const void* bytes, std::size_t size, off_t at) {
    const auto* from = static_cast<const char*>(bytes);
    // pwrite may write fewer bytes than asked, so the loop continues from where it stopped,
    // retries on EINTR, and gives up on any other error or on a write of nothing.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, from, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        from += n;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool copyToStream(const SaveContent& content, std::ostream& out) {
    // Each block's write result goes back to forEachBlock; the copy counts only when that and the
    // final flush both succeed.
    const bool read = content.forEachBlock([&out](const std::uint8_t* bytes, std::size_t size) {
        return static_cast<bool>(out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size)));
    });
    return read && out.flush();
}

}  // namespace

std::optional<std::string> rateRefusal(int rate) {
    const std::optional<sound::RateRange> rates = sound::sampleRates();
    // Where the synthesizer reports no range, any rate passes here.
    if (!rates || (rate >= rates->lowest && rate <= rates->highest)) return std::nullopt;
    return "--rate " + std::to_string(rate) + " is not a rate the synthesizer takes: " + std::to_string(rates->lowest) + " to " +
           std::to_string(rates->highest);
}

std::optional<TooLong> tooLong(const midi::Performance& performance, double maxSeconds, int rate) {
    const double seconds = sound::longestRender(performance);
    if (seconds > maxSeconds) {
        return TooLong{"the music with its release lasts " + clockText(seconds) + ", longer than render writes (" +
                           clockText(maxSeconds) + ")",
                       "--max-length sets another limit"};
    }
    // Frames are rounded up, and each holds channels samples of 2 bytes. Example: 10.5 s at 44100
    // Hz is 463050 frames.
    const auto bytes = static_cast<std::uint64_t>(std::ceil(seconds * rate)) * sound::channels * 2;
    if (bytes > sound::largestWavData) {
        return TooLong{"the music with its release lasts " + clockText(seconds) + ": at " + std::to_string(rate) +
                           " Hz that is more sound than a WAV file can hold (4 GiB)",
                       "a lower --rate takes less"};
    }
    return std::nullopt;
}

std::variant<std::uint64_t, std::string> renderWav(sound::Synth& synth, const midi::Performance& performance, const WavSave& save,
                                                   const std::function<void(double)>& progress) {
    const int fd = unnamedFile();
    if (fd < 0) return "no temporary file for the sound: " + systemReason();
    // Closes the descriptor on every return, after save has read from it.
    const struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    // The samples go after room left for the header, which is written last at offset 0, once the
    // number of frames is known.
    auto at = static_cast<off_t>(sound::wavHeaderBytes);
    bool written = true;
    // The samples as the file holds them: 16-bit little-endian, as the machine's own.
    static_assert(std::endian::native == std::endian::little);
    const std::uint64_t frames = sound::render(synth, performance,
                                               [&](const std::int16_t* samples, std::size_t count) {
                                                   // written keeps the last write's result, and the
                                                   // callback hands it back to render.
                                                   written = writeAll(fd, samples, count * 2, at);
                                                   at += static_cast<off_t>(count * 2);
                                                   return written;
                                               }, progress);
    const std::uint64_t dataBytes = frames * sound::channels * 2;
    // Empty when dataBytes is more than a WAV header can state; the message then says so instead
    // of giving a system reason.
    const std::optional<std::vector<std::uint8_t>> header = sound::wavHeader(dataBytes, synth.rate());
    if (!written || !header || !writeAll(fd, header->data(), header->size(), 0)) {
        return "the sound could not be written to a temporary file: " + (header ? systemReason() : std::string("more than a WAV file holds"));
    }
    // The save reads the finished file through the still-open descriptor: the header plus every
    // data byte.
    if (std::optional<std::string> failure = save(SaveContent::ofFile(fd, sound::wavHeaderBytes + dataBytes))) return *failure;
    return frames;
}

int writeRender(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    if (namesTerminal(rq.output, terminal)) {
        err << "sondump: a WAV file is not written to a terminal; name a file with -o, or redirect stdout\n";
        return usage;
    }
    if (const std::optional<std::string> wrong = rateRefusal(rq.rate)) {
        err << "sondump: " << *wrong << '\n';
        return usage;
    }
    const midi::Options options{rq.playing, rq.tempo};
    const midi::Performance performance = rq.wholeSong  ? midi::performSong(song.tables(), wholeSong(song), options)
                                          : rq.oneEntry ? midi::performPattern(song.tables(), *rq.oneEntry, options)
                                                        : midi::performTrack(song.tables(), static_cast<int>(rq.track), options);
    if (performance.messages.empty()) return nothingIn(err, rq, "nothing to play");
    if (const std::optional<TooLong> why = tooLong(performance, rq.maxSeconds, rq.rate)) {
        err << "sondump: " << why->reason << "; " << why->hint << '\n';
        return failed;
    }
    // Every refusal above comes before the SoundFont is looked for and loaded.
    auto font = sound::findSoundFont(rq.soundFont);
    if (auto* missing = std::get_if<sound::SoundError>(&font)) {
        err << "sondump: " << missing->message << '\n';
        return failed;
    }
    auto loaded = sound::Synth::load(std::get<std::string>(font), rq.rate, rq.gain);
    if (auto* broken = std::get_if<sound::SoundError>(&loaded)) {
        err << "sondump: " << broken->message << '\n';
        return failed;
    }
    // The last percent shown, so the line is redrawn only when the whole percent changes; starting
    // at -1 means 0% is drawn.
    int shown = -1;
    const auto progress = [&](double done) {
        const int percent = static_cast<int>(done * 100);
        if (!terminal.stderrIsTerminal || percent == shown) return;
        shown = percent;
        // The carriage return redraws the same line in place.
        err << "\rsondump: rendering " << percent << '%' << std::flush;
    };
    const WavSave save = [&](const SaveContent& wav) -> std::optional<std::string> {
        if (rq.output == "-") {
            if (!copyToStream(wav, out)) return std::string();  // said by the caller, which names standard output
            return std::nullopt;
        }
        if (auto refusal = saveFile(rq.output, wav, rq.file, rq.inPlace)) return refusal->message();
        return std::nullopt;
    };
    auto rendered = renderWav(*std::get<std::unique_ptr<sound::Synth>>(loaded), performance, save, progress);
    // Ends the progress line before any further message, on success or failure.
    if (terminal.stderrIsTerminal) err << '\n';
    if (auto* failure = std::get_if<std::string>(&rendered)) {
        // An empty failure string carries no message of its own, so nothing is written here.
        if (!failure->empty()) err << "sondump: " << *failure << '\n';
        return failed;
    }
    const std::uint64_t frames = std::get<std::uint64_t>(rendered);
    char length[32];
    // Example: 441000 frames at 44100 Hz print as 10.00.
    std::snprintf(length, sizeof length, "%.2f", static_cast<double>(frames) / rq.rate);
    err << "sondump: wrote " << length << " seconds of sound at " << rq.rate << " Hz from " << performance.messages.size()
        << " channel messages\n";
    return done;
}

}  // namespace son::dump
