// Every benchmark in one run, then each ratio beside its goal. The window's benchmarks run on the
// offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <optional>
#include <filesystem>
#include <map>
#include <string>

#include "bench_songs.h"
#include "bench_summary/run_summary.h"
#include "registry.h"
#include "song/song_tables.h"

namespace son::bench {
namespace {

// Keeps every row the benchmarks report, and reads each benchmark's figure from them (see
// run_summary.h): every benchmark runs on one thread, and a process's time is mostly not its
// own CPU time, so the figure is the wall time per iteration.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            RunRow row{run.run_name.function_name, run.run_type == Run::RT_Aggregate ? run.aggregate_name : std::string(),
                       run.GetAdjustedRealTime() / unitsPerSecond(run.time_unit), {}};
            for (const auto& [counter, value] : run.counters) row.counters[counter] = value;
            rows_.push_back(std::move(row));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        figures_ = summarize(rows_);
        ConsoleReporter::Finalize();
    }
    [[nodiscard]] const double* seconds(const std::string& name) const {
        const auto at = figures_.find(name);
        return at == figures_.end() ? nullptr : &at->second.seconds;
    }
    [[nodiscard]] const double* counter(const std::string& name, const std::string& counter) const {
        const auto at = figures_.find(name);
        if (at == figures_.end()) return nullptr;
        const auto value = at->second.counters.find(counter);
        return value == at->second.counters.end() ? nullptr : &value->second;
    }
    // The fastest and slowest repetition as a share of the figure, where there were several.
    [[nodiscard]] std::string spread(const std::string& name) const {
        const auto at = figures_.find(name);
        if (at == figures_.end() || at->second.runs < 2 || at->second.seconds <= 0) return {};
        char text[48];
        std::snprintf(text, sizeof text, " (runs %+.0f%%..%+.0f%%)", 100 * (at->second.fastest / at->second.seconds - 1),
                      100 * (at->second.slowest / at->second.seconds - 1));
        return text;
    }

private:
    static double unitsPerSecond(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1;
            case benchmark::kMillisecond: return 1e3;
            case benchmark::kMicrosecond: return 1e6;
            default: return 1e9;
        }
    }
    std::vector<RunRow> rows_;
    std::map<std::string, Figure> figures_;
};

// One line of the table: a figure, and its goal where it has one (a ratio at most, or a limit).
// With repetitions, the spread of the measured benchmark's runs follows.
void line(const std::string& what, const double* measured, const char* unit, const double* goal = nullptr,
          const std::string& spread = {}) {
    if (measured == nullptr) return;  // left out by a filter
    std::printf("%-58s %10.2f%-4s", what.c_str(), *measured, unit);
    if (goal != nullptr) std::printf(" %10.2f%-4s %-6s", *goal, unit, *measured <= *goal ? "met" : "MISSED");
    std::printf("%s\n", spread.c_str());
}

void ratioLine(const Collector& c, const std::string& what, const std::string& of, const std::string& to,
               std::optional<double> goal) {
    const double* a = c.seconds(of);
    const double* b = c.seconds(to);
    if (a == nullptr || b == nullptr) return;
    const double ratio = *a / *b;
    line(what, &ratio, "x", goal ? &*goal : nullptr, c.spread(of));
}

void printGoals(const Collector& c) {
    std::printf("\n%-58s %14s %14s\n", "figure", "measured", "goal");
    for (const char* size : {"largest", "typical", "smallest"}) {
        const std::string s = size;
        ratioLine(c, "file click / floor, " + s + " song", "click/" + s, "floor/" + s,
                  s == "largest" ? std::optional(3.0) : std::nullopt);
    }
    ratioLine(c, "sondump report / cat, largest song", "process/sondump report", "process/cat", 2.0);
    ratioLine(c, "sondump events / cat, largest song", "process/sondump events", "process/cat", std::nullopt);
    ratioLine(c, "sondump bytes --json / cat, largest song", "process/sondump bytes --json", "process/cat", 2.5);
    ratioLine(c, "sondump notes / cat, largest song", "process/sondump notes", "process/cat", 2.0);
    ratioLine(c, "sondump fields --json / cat of its output, largest song", "process/sondump fields --json",
              "process/cat of the fields' JSON", 3.0);
    if (const double* fieldsPeak = c.counter("process/sondump fields --json", "peak_MiB")) {
        // The song itself and ten mebibytes for the program and its buffers.
        const double limit = static_cast<double>(std::filesystem::file_size(largestSong())) / (1 << 20) + 10;
        line("peak memory, sondump fields --json of the largest song", fieldsPeak, "MiB", &limit);
    }
    ratioLine(c, "sondump bytes --all --hex / xxd, largest song", "process/sondump bytes --all --hex", "process/xxd", 2.0);
    ratioLine(c, "sondump diff / cmp, largest song with one byte changed", "process/sondump diff", "process/cmp", 3.0);
    const double* scanned = c.seconds("archive/scan of 1,000 songs");
    const double* exported = c.seconds("archive/export of 1,000 songs as MIDI");
    const double* writing = c.seconds("archive/writing the export's 1,000 MIDI files");
    if (scanned != nullptr && exported != nullptr && writing != nullptr) {
        // Within twice the scan once the writing of the files is taken out.
        const double ratio = (*exported - *writing) / *scanned;
        const double goal = 2.0;
        line("sondump export beyond writing its files / scan, 1,000 songs", &ratio, "x", &goal, c.spread("archive/export of 1,000 songs as MIDI"));
    }
    ratioLine(c, "sondump catalog / scan, 1,000 songs", "archive/catalog of 1,000 songs", "archive/scan of 1,000 songs", 2.0);
    ratioLine(c, "the song's MIDI / its patterns' one by one, largest song", "song/midi of the largest song",
              "song/midi of each pattern of the largest song", 2.0);
    if (const double* search = c.seconds("search/a text over the largest song")) {
        const double ms = *search * 1e3;
        const double frame = 1e3 / 60;
        line("search for a text over the largest song", &ms, "ms", &frame);
    }
    if (const double* roll = c.seconds("window/piano roll of a slot (2000 events)")) {
        const double ms = *roll * 1e3;
        const double quarterFrame = 1e3 / 60 / 4;
        line("window, piano roll of a 2000-event track, painted", &ms, "ms", &quarterFrame);
    }
    // The window against the form alone: a goal for the actions the first round measured; the
    // roll's click and the hex view's page do almost nothing on the form, so only their ratio.
    const struct {
        const char* name;
        std::optional<double> overForm;
    } windowActions[] = {{"file click", 2.0},     {"arrangement click", 2.0}, {"slot click (2000 events)", 2.0},
                         {"NoteOff switch", 2.0}, {"next page", 2.0},         {"piano-roll click", std::nullopt},
                         {"hex-view page", std::nullopt}};
    for (const auto& [action, overForm] : windowActions) {
        const std::string a = action;
        ratioLine(c, "window / form, " + a, "window/" + a, "form/" + a, overForm);
        const double* s = c.seconds("window/" + a);
        const double* paint = c.counter("window/" + a, "paint_ms");
        const double* bare = c.seconds("bare Qt/" + a);
        const double* barePaint = c.counter("bare Qt/" + a, "paint_ms");
        if (s != nullptr && paint != nullptr && bare != nullptr && barePaint != nullptr) {
            // Each with its paint: a view that shows rows lazily pays at paint time.
            const double ratio = (*s * 1e3 + *paint) / (*bare * 1e3 + *barePaint);
            const double goal = 1.5;
            line("window / bare Qt views, " + a + ", with the paint", &ratio, "x", &goal);
        }
        if (s != nullptr && paint != nullptr) {
            const double ms = *s * 1e3 + *paint;
            const double frame = 1e3 / 60;
            line("window, " + a + " and its paint, largest song", &ms, "ms", &frame);
        }
    }
    const double* rendered = c.seconds("sound/render of a 2000-event track");
    const double* music = c.counter("sound/render of a 2000-event track", "music_s");
    if (rendered != nullptr && music != nullptr) {
        // As a share of real time, so that the goal (50 times faster) is an upper bound too.
        const double share = *rendered / *music;
        const double fiftieth = 1.0 / 50;
        line("render time / music time, a 2000-event track", &share, "x", &fiftieth);
    }
    if (const double* starts = c.seconds("sound/play starts, device open")) {
        const double ms = *starts * 1e3;
        const double limit = 50;
        line("play asked to playing, SoundFont loaded, device open", &ms, "ms", &limit);
    }
    ratioLine(c, "sonview start-up / one-label Qt program", "process/sonview", "process/one-label Qt program", 1.3);
    const double* minimal = c.counter("process/one-label Qt program", "peak_MiB");
    const double* empty = c.counter("process/sonview", "peak_MiB");
    const double* loaded = c.counter("process/sonview, largest song", "peak_MiB");
    if (minimal != nullptr && empty != nullptr && loaded != nullptr) {
        // What the song needs: the tables and the file's bytes, which the events share.
        const double data = static_cast<double>(sizeof(SongTables) + std::filesystem::file_size(largestSong())) / (1 << 20);
        const double limit = *minimal + 1.3 * data;
        const double dataLimit = 1.3 * data;
        const double added = *loaded - *empty;
        line("peak memory, one-label Qt program", minimal, "MiB");
        line("peak memory, sonview without a song", empty, "MiB");
        line("peak memory, sonview on the largest song", loaded, "MiB", &limit);
        line("peak memory the largest song adds to sonview", &added, "MiB", &dataLimit);
    }
}

}  // namespace
}  // namespace son::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    son::bench::registerCore();
    son::bench::registerWindow();
    son::bench::registerProcesses();
    son::bench::registerScan();
    son::bench::registerArchive();
    son::bench::registerSound();
    son::bench::registerSong();
    son::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    son::bench::printGoals(collector);
    benchmark::Shutdown();
    return 0;
}
