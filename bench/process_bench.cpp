// Whole processes, as a user starts them: cat, xxd, cmp and sondump on the largest song (the
// output thrown away, as cat's, unless said), cat of what sondump wrote, and the start-up and
// peak memory of sonview beside a Qt Widgets program of one label, both on the offscreen
// platform, saying when their window is shown and quitting.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench_songs.h"
#include "sondump/sondump.h"
#include "sound/synth.h"
#include "registry.h"

extern char** environ;

namespace son::bench {
namespace {

struct Program {
    std::string name;
    std::vector<std::string> words;
    bool window = false;       // a window program, run in the songs' folder
    double soundSeconds = 0;   // the sound a render writes, for the counter sound_s
    std::string display{};     // the X server a window program shows on; none: the offscreen platform
};

// The settings a program runs with: a window program's on the offscreen platform, or on the X
// server it is given, whatever the benchmarks' own settings say.
std::vector<std::string> settingsFor(const Program& program) {
    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view setting = *e;
        const bool screen = setting.starts_with("QT_QPA_PLATFORM=") || setting.starts_with("DISPLAY=") || setting.starts_with("WAYLAND_DISPLAY=");
        if (!program.window || !screen) settings.emplace_back(setting);
    }
    if (!program.window) return settings;
    if (program.display.empty()) {
        settings.emplace_back("QT_QPA_PLATFORM=offscreen");
    } else {
        settings.emplace_back("QT_QPA_PLATFORM=xcb");
        settings.emplace_back("DISPLAY=" + program.display);
    }
    return settings;
}

// An X server of the benchmarks' own (Xvfb, without a window manager) for as long as they run,
// on the first display free from :90; none where Xvfb is not installed or does not start.
class XvfbServer {
public:
    XvfbServer() {
        const std::string xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) return;
        int number = 90;
        while (number < 100 && std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
        const std::string display = ":" + std::to_string(number);
        std::vector<std::string> words = {xvfb, display, "-screen", "0", "1920x1200x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Ready once its socket is there; a server that never makes it is given up.
        for (int wait = 0; pid_ > 0 && wait < 100; ++wait) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
                display_ = display;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~XvfbServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    [[nodiscard]] const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Starts words with stdout going to the file descriptor out (or thrown away); gives the pid.
pid_t start(const Program& program, const std::vector<std::string>& words, int out = -1) {
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> settings = settingsFor(program);
    std::vector<char*> envp;
    for (auto& s : settings) envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (program.window) posix_spawn_file_actions_addchdir_np(&actions, songFolder().c_str());
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void finish(pid_t pid) {
    if (pid > 0) waitpid(pid, nullptr, 0);
}

// Reads from fd until the end of the first line or of the output.
void readLine(int fd) {
    for (char c = 0; c != '\n' && ::read(fd, &c, 1) == 1;) {
    }
}

// The peak resident memory of one run in MiB, measured by peak_memory.
double peakMemory(const Program& program) {
    std::vector<std::string> words = {PEAK_MEMORY_PATH};
    words.insert(words.end(), program.words.begin(), program.words.end());
    int pipe[2];
    if (::pipe(pipe) != 0) return 0;
    const pid_t pid = start(program, words, pipe[1]);
    ::close(pipe[1]);
    char text[32] = {};
    const ssize_t n = ::read(pipe[0], text, sizeof text - 1);
    ::close(pipe[0]);
    finish(pid);
    return n > 0 ? std::strtod(text, nullptr) / 1024.0 : 0;
}

// A whole run, from the start to the end of the process.
void process(benchmark::State& state, const Program& program) {
    for (auto _ : state) finish(start(program, program.words));
    state.counters["peak_MiB"] = peakMemory(program);
    if (program.soundSeconds > 0) state.counters["sound_s"] = program.soundSeconds;
}

// A window program, from its start until it says its window is shown. What it does after (its
// teardown, which closes the folder watcher's inotify instance and may wait on the kernel for
// milliseconds) is the counter exit_ms.
void startUp(benchmark::State& state, const Program& program) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> exiting{};
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const auto begin = Clock::now();
        const pid_t pid = start(program, program.words, pipe[1]);
        ::close(pipe[1]);
        readLine(pipe[0]);
        const auto shown = Clock::now();
        finish(pid);
        exiting += Clock::now() - shown;
        ::close(pipe[0]);
        state.SetIterationTime(std::chrono::duration<double>(shown - begin).count());
    }
    state.counters["exit_ms"] = exiting.count() / static_cast<double>(state.iterations());
    state.counters["peak_MiB"] = peakMemory(program);
}

// What sondump writes for these words, kept in a file of the songs' folder: what cat copies as
// the yardstick of writing it.
std::string outputFile(const std::string& name, const std::vector<std::string>& words) {
    const std::string path = songFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    std::ostringstream err;
    runSondump(words, out, err);
    return path;
}

// The seconds of 16-bit stereo sound a WAV file holds, by its size.
double wavSeconds(const std::string& path) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    return failed || size < 44 ? 0 : static_cast<double>(size - 44) / (sound::defaultRate * 4.0);
}

// A track's sound as sondump renders it and as FluidSynth's own program renders the same MIDI
// file, at the same rate, gain, voices and effects (48 voices, reverb, no chorus); none where the
// program or a SoundFont is missing.
std::vector<Program> renders(const std::string& largest) {
    const std::string fluidsynth = "/usr/bin/fluidsynth";
    const auto font = sound::findSoundFont(std::nullopt);
    if (!std::filesystem::exists(fluidsynth) || !std::holds_alternative<std::string>(font)) return {};
    const std::string track = "17";
    const std::string midi = outputFile("track.mid", {"midi", largest, track, "-o", "-"});
    const std::string ownWav = songFolder() + "/fluidsynth.wav";
    Program own{"fluidsynth of the track's MIDI",
                {fluidsynth, "-ni", "-q", "-F", ownWav, "-T", "wav", "-O", "s16", "-r", std::to_string(sound::defaultRate), "-g", "1",
                 "-o", "synth.polyphony=48", "-o", "synth.chorus.active=0", std::get<std::string>(font), midi}};
    finish(start(own, own.words));
    own.soundSeconds = wavSeconds(ownWav);
    Program sondump{"sondump render of a track", {SONDUMP_PATH, "render", largest, track, "-o", "-"}};
    sondump.soundSeconds = wavSeconds(outputFile("track.wav", {"render", largest, track, "-o", "-"}));
    return {sondump, own};
}

// A copy of the largest song with one byte changed near its end (a velocity of the last track),
// so that cmp, which stops at the first difference, reads nearly all of both files.
std::string changedCopy(const std::string& largest) {
    std::ifstream in(largest, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    bytes[bytes.size() - 20] = static_cast<char>(bytes[bytes.size() - 20] ^ 1);
    const std::string path = songFolder() + "/changed.SON";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

void registerProcesses() {
    const std::string largest = largestSong();
    const std::string changed = changedCopy(largest);
    // The music of one entry: its pattern's 16 slots, 16,000 notes.
    const std::string entry = "5";
    std::vector<Program> programs = {
        {"cat", {"/bin/cat", largest}},
        {"sondump report", {SONDUMP_PATH, "report", largest}},
        {"sondump events", {SONDUMP_PATH, "events", largest, "17"}},
        {"sondump notes", {SONDUMP_PATH, "notes", largest, "17"}},
        {"sondump check", {SONDUMP_PATH, "check", largest}},
        {"sondump bytes --page", {SONDUMP_PATH, "bytes", largest, "--page", "1000"}},
        {"sondump bytes --json", {SONDUMP_PATH, "bytes", largest, "--page", "1000", "--json"}},
        {"sondump notes --entry", {SONDUMP_PATH, "notes", largest, "--entry", entry}},
        {"cat of the entry's notes", {"/bin/cat", outputFile("notes.txt", {"notes", largest, "--entry", entry})}},
        {"sondump midi --entry", {SONDUMP_PATH, "midi", largest, "--entry", entry, "-o", "-"}},
        {"cat of the entry's MIDI", {"/bin/cat", outputFile("entry.mid", {"midi", largest, "--entry", entry, "-o", "-"})}},
        {"sondump midi --song", {SONDUMP_PATH, "midi", largest, "--song", "-o", "-"}},
        {"cat of the song's MIDI", {"/bin/cat", outputFile("song.mid", {"midi", largest, "--song", "-o", "-"})}},
        {"sondump roll --entry", {SONDUMP_PATH, "roll", largest, "--entry", entry, "-o", "-"}},
        {"cat of the entry's roll", {"/bin/cat", outputFile("entry.svg", {"roll", largest, "--entry", entry, "-o", "-"})}},
        {"sondump roll --entry into a file", {SONDUMP_PATH, "roll", largest, "--entry", entry, "-o", songFolder() + "/written.svg"}},
        {"sondump fields", {SONDUMP_PATH, "fields", largest}},
        {"cat of the fields' text", {"/bin/cat", outputFile("fields.txt", {"fields", largest})}},
        {"sondump fields --json", {SONDUMP_PATH, "fields", largest, "--json"}},
        {"cat of the fields' JSON", {"/bin/cat", outputFile("fields.json", {"fields", largest, "--json"})}},
        {"xxd", {"/usr/bin/xxd", largest}},
        {"sondump bytes --all --hex", {SONDUMP_PATH, "bytes", largest, "--all", "--hex"}},
        {"cmp", {"/usr/bin/cmp", largest, changed}},
        {"sondump diff", {SONDUMP_PATH, "diff", largest, changed}},
        {"one-label Qt program", {MINIMAL_QT_PATH}, true},
        {"sonview", {SONVIEW_PATH, "--no-settings", "--quit-when-shown"}, true},
        {"sonview, largest song", {SONVIEW_PATH, "--no-settings", "--quit-when-shown", largest}, true},
    };
    for (Program& render : renders(largest)) programs.push_back(std::move(render));
    static const XvfbServer xvfb;
    if (!xvfb.display().empty()) {
        programs.push_back({"one-label Qt program under Xvfb", {MINIMAL_QT_PATH}, true, 0, xvfb.display()});
        programs.push_back({"sonview under Xvfb", {SONVIEW_PATH, "--no-settings", "--quit-when-shown"}, true, 0, xvfb.display()});
    }
    for (const Program& program : programs) {
        auto* b = benchmark::RegisterBenchmark(("process/" + program.name).c_str(),
                                               program.window ? startUp : process, program);
        b->Unit(benchmark::kMillisecond);
        if (program.window) {
            b->UseManualTime();
        } else {
            b->UseRealTime();
        }
        // A render takes a fifth of a second: enough runs that one slow one moves nothing.
        if (program.soundSeconds > 0) b->MinTime(2.0);
    }
}

}  // namespace son::bench
