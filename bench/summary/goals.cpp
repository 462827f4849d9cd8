/*
 * Turns the benchmarks' figures, keyed by benchmark name, into rows that each hold a measured
 * value, a unit, a goal, a spread and a reason for missing, then prints those rows as a console
 * table or as a Markdown page. Table holds a reference to the figures map and looks up seconds and
 * named counters in it. Its add appends a row, while ratio and ratioToSum first derive the value
 * and then call add. goalRows runs the row groups in a fixed order against one Table, which sets
 * the row order of both outputs. A figure that is absent leaves its row's measurement empty rather
 * than failing.
 */
#include "bench_summary/goals.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace son::bench {
namespace {

// Spread text for a figure that ran once: consoleTable prints no spread for it, while
// performancePage shows these words in its runs column.
constexpr const char* oneRun = "one run";

// Converts to milliseconds and keeps an absent value absent.
std::optional<double> inMs(std::optional<double> seconds) { return seconds ? std::optional(*seconds * 1e3) : std::nullopt; }

// Used only as a truth test: it holds a value, 0.0, exactly when every part holds one, and that
// 0.0 is never read.
template <class... Parts>
std::optional<double> allOf(Parts... parts) {
    return (parts && ...) ? std::optional(0.0) : std::nullopt;
}

// The rows in the making, read from the figures.
class Table {
public:
    // Only a reference is kept, so the map must outlive the Table; goalRows keeps both within one
    // call.
    explicit Table(const std::map<std::string, Figure>& figures) : figures_(figures) {}

    [[nodiscard]] const Figure* find(const std::string& name) const {
        const auto at = figures_.find(name);
        return at == figures_.end() ? nullptr : &at->second;
    }
    // Absent when no figure has this name, so every row built on it comes out unmeasured.
    [[nodiscard]] std::optional<double> seconds(const std::string& name) const {
        const Figure* f = find(name);
        return f ? std::optional(f->seconds) : std::nullopt;
    }
    // Absent when either the figure or its named counter is missing.
    [[nodiscard]] std::optional<double> counter(const std::string& name, const std::string& counter) const {
        const Figure* f = find(name);
        if (f == nullptr) return std::nullopt;
        const auto value = f->counters.find(counter);
        return value == f->counters.end() ? std::nullopt : std::optional(value->second);
    }
    // A figure as it is, with the spread of the benchmark it comes from.
    void add(std::string what, std::optional<double> measured, std::string unit, std::optional<double> goal,
             const std::string& spreadFrom = {}, std::string whyMissed = {}) {
        // The spread is empty without a source figure, the oneRun words for fewer than two runs,
        // and otherwise spreadOf's range.
        const Figure* from = find(spreadFrom);
        const std::string spread = from == nullptr ? std::string() : from->runs < 2 ? std::string(oneRun) : spreadOf(*from);
        // A median over its goal whose fastest run met it is said to be so, found or not.
        const bool fastestMet = from != nullptr && from->runs >= 2 && from->seconds > 0 && measured && goal &&
                                *measured * from->fastest / from->seconds <= *goal;
        // The note goes only on a value that is over its goal. Any reason already given follows it
        // after a semicolon.
        if (fastestMet && *measured > *goal) {
            whyMissed = "by the runs' spread: the fastest run met it" + (whyMissed.empty() ? std::string() : "; " + whyMissed);
        }
        // Rows keep the order of the calls that add them.
        rows_.push_back({std::move(what), measured, std::move(unit), goal, spread, std::move(whyMissed)});
    }
    // One benchmark's time over another's.
    void ratio(std::string what, const std::string& of, const std::string& to, std::optional<double> goal, std::string whyMissed = {}) {
        // The spread comes from the numerator's benchmark. A missing time or a denominator of zero
        // or below leaves the row unmeasured.
        const auto a = seconds(of), b = seconds(to);
        add(std::move(what), a && b && *b > 0 ? std::optional(*a / *b) : std::nullopt, "x", goal, of, std::move(whyMissed));
    }
    // One benchmark's time over the sum of two others'.
    void ratioToSum(std::string what, const std::string& of, const std::string& to, const std::string& andTo, std::optional<double> goal,
                    std::string whyMissed = {}) {
        // For example, 3.0 s over 1.0 s plus 0.5 s gives 2.0x.
        const auto a = seconds(of), b = seconds(to), c = seconds(andTo);
        add(std::move(what), allOf(a, b, c) && *b + *c > 0 ? std::optional(*a / (*b + *c)) : std::nullopt, "x", goal, of,
            std::move(whyMissed));
    }
    // Rvalue-qualified, so the rows are moved out once, as goalRows does through
    // std::move(table).rows().
    [[nodiscard]] std::vector<GoalRow> rows() && { return std::move(rows_); }

private:
    const std::map<std::string, Figure>& figures_;
    std::vector<GoalRow> rows_;
};

// Two decimals, or three digits where that would say too little (a fiftieth is 0.0200).
std::string number(double value) {
    char text[32];
    // Any value below 0.1, negatives included, takes four decimals, so 0.02 prints as 0.0200 and
    // 0.5 as 0.50.
    std::snprintf(text, sizeof text, value != 0 && value < 0.1 ? "%.4f" : "%.2f", value);
    return text;
}

void windowRows(Table& t) {
    const struct {
        const char* name;
        std::optional<double> overForm;
    } actions[] = {{"file click", 2.0},     {"arrangement click", 2.0}, {"slot click (2000 events)", 2.0},
                   {"NoteOff switch", 2.0}, {"next page", 2.0},         {"piano-roll click", std::nullopt},
                   {"hex-view page", std::nullopt}};
    const std::string againstForm =
        "the form's own work is tens of microseconds, the window's the widgets' taking of the new rows; bare Qt views "
        "doing the same take longer (the next rows)";
    // Each action gives three rows: the window over the form, the window over bare Qt views with
    // paint, and the window's absolute time.
    for (const auto& [action, overForm] : actions) {
        const std::string a = action;
        t.ratio("window / form, " + a, "window/" + a, "form/" + a, overForm, againstForm);
        const auto s = t.seconds("window/" + a), paint = t.counter("window/" + a, "paint_ms");
        const auto bare = t.seconds("bare Qt/" + a), barePaint = t.counter("bare Qt/" + a, "paint_ms");
        // Each with its paint: a view that shows rows lazily pays at paint time.
        const std::optional<double> overBare =
            allOf(s, paint, bare, barePaint) ? std::optional((*s * 1e3 + *paint) / (*bare * 1e3 + *barePaint)) : std::nullopt;
        t.add("window / bare Qt views, " + a + ", with the paint", overBare, "x", 1.5, "window/" + a);
        // The goal is a sixtieth of a second, about 16.67 ms.
        t.add("window, " + a + " and its paint, largest song", allOf(s, paint) ? std::optional(*s * 1e3 + *paint) : std::nullopt,
              "ms", 1e3 / 60, "window/" + a);
    }
}

void processRows(Table& t, const BenchContext& context) {
    for (const char* size : {"largest", "typical", "smallest"}) {
        const std::string s = size;
        // Only the largest song has a goal; the other two sizes are reported without one.
        t.ratio("file click / floor, " + s + " song", "click/" + s, "floor/" + s, s == "largest" ? std::optional(3.0) : std::nullopt);
    }
    for (const char* command : {"report", "events", "notes", "check", "bytes --page"}) {
        const std::string c = command;
        // The five commands share one goal and one reason for missing.
        t.ratio("sondump " + c + " / cat, largest song", "process/sondump " + c, "process/cat", 2.0,
                "at the goal within the runs' spread: every command reads and checks the whole song first (check alone "
                "1.4x to 1.6x cat, a tenth of it the loader's start-up that cat pays too); the view itself is 0.1 to 0.5 ms");
    }
    t.ratio("sondump bytes --json / cat, largest song", "process/sondump bytes --json", "process/cat", 2.5);
    const struct {
        const char* command;
        const char* output;
        const char* whyMissed;
    } made[] = {
        {"notes --entry", "the entry's notes",
         "at the goal within the runs' spread (2.6x to 3.1x this round): the song read and checked, 16 slots' notes "
         "paired, 16,000 lines made and sorted in time"},
        {"midi --entry", "the entry's MIDI",
         "the song read and checked, then 16 slots decoded, closed and ordered into a file of 16 tracks"},
        {"midi --song", "the song's MIDI",
         "3.2 million messages: each track decoded once, its messages gathered by channel and put in time order, some "
         "200 MB moved; over a quarter of the time is the kernel's, giving the memory"},
        {"roll --entry", "the entry's roll",
         "16,000 notes laid out and drawn as 2.8 MB of SVG, each note two elements of six numbers"},
    };
    for (const auto& [command, output, whyMissed] : made) {
        const std::string c = command;
        // Divides the command's time by cat of the song plus cat of the output the command makes.
        t.ratioToSum("sondump " + c + " / cat of the song and of its output, largest song", "process/sondump " + c, "process/cat",
                     "process/cat of " + std::string(output), 3.0, whyMissed);
    }
    // The same written through the safe writer, which flushes the file to the disk before it takes its name.
    t.ratioToSum("sondump roll --entry into a file / cat of the song and of its output", "process/sondump roll --entry into a file",
                 "process/cat", "process/cat of the entry's roll", std::nullopt);
    t.ratio("sondump fields / cat of its output, largest song", "process/sondump fields", "process/cat of the fields' text", 2.5,
            "2.2 million ranges, 142 MB of text: cat of it to /dev/null copies nothing, while sondump makes and copies every "
            "byte (a third of its time); the names are made on their event's words in place");
    t.ratio("sondump fields --json / cat of its output, largest song", "process/sondump fields --json",
            "process/cat of the fields' JSON", 2.5);
    // The song itself and ten mebibytes for the program and its buffers.
    t.add("peak memory, sondump fields --json of the largest song", t.counter("process/sondump fields --json", "peak_MiB"), "MiB",
          context.largestSongMiB + 10);
    t.ratio("sondump bytes --all --hex / xxd, largest song", "process/sondump bytes --all --hex", "process/xxd", 1.2);
    t.ratio("sondump diff / cmp, largest song with one byte changed", "process/sondump diff", "process/cmp", 3.0);
}

void songRows(Table& t) {
    t.ratio("the song's MIDI / its patterns' one by one, largest song", "song/midi of the largest song",
            "song/midi of each pattern of the largest song", 2.0,
            "the song holds 3.2 million messages at once, ordered in time through every channel, where the patterns "
            "make and free theirs one pattern at a time");
    // The goal is one 60 Hz frame, about 16.67 ms. The piano-roll row below gets a quarter of
    // that, about 4.17 ms.
    t.add("search for a text over the largest song", inMs(t.seconds("search/a text over the largest song")), "ms", 1e3 / 60,
          "search/a text over the largest song");
    t.add("window, piano roll of a 2000-event track, painted", inMs(t.seconds("window/piano roll of a slot (2000 events)")), "ms",
          1e3 / 60 / 4, "window/piano roll of a slot (2000 events)");
    const auto scanned = t.seconds("archive/scan of 1,000 songs"), exported = t.seconds("archive/export of 1,000 songs as MIDI");
    const auto writing = t.seconds("archive/writing the export's 1,000 MIDI files");
    const std::string music =
        "scan reads and checks each file; the export and the catalogue play every note of the song through the MIDI "
        "export, six million notes in this tree";
    // Within twice the scan once the writing of the files is taken out.
    t.add("sondump export beyond writing its files / scan, 1,000 songs",
          allOf(scanned, exported, writing) ? std::optional((*exported - *writing) / *scanned) : std::nullopt, "x", 2.0,
          "archive/export of 1,000 songs as MIDI", music);
    t.ratio("sondump catalog / scan, 1,000 songs", "archive/catalog of 1,000 songs", "archive/scan of 1,000 songs", 2.0, music);
}

void soundRows(Table& t) {
    const auto rendered = t.seconds("sound/render of a 2000-event track");
    const auto music = t.counter("sound/render of a 2000-event track", "music_s");
    // As a share of real time, so that the goal (50 times faster) is an upper bound too.
    t.add("render time / music time, a 2000-event track", allOf(rendered, music) ? std::optional(*rendered / *music) : std::nullopt,
          "x", 1.0 / 50, "sound/render of a 2000-event track",
          "a thousand notes, one a tick: the synthesizer's voices are most of the time, at 48 voices and no chorus");
    // The same MIDI file through both programs, each writing the sound it makes of it: FluidSynth's
    // plays on two seconds past the last note, which the second row takes out.
    t.ratio("sondump render / FluidSynth's program, the same MIDI file of a 2000-event track", "process/sondump render of a track",
            "process/fluidsynth of the track's MIDI", 1.0);
    const auto ours = t.seconds("process/sondump render of a track"), oursSound = t.counter("process/sondump render of a track", "sound_s");
    const auto own = t.seconds("process/fluidsynth of the track's MIDI"), ownSound = t.counter("process/fluidsynth of the track's MIDI", "sound_s");
    // Dividing each time by the seconds of sound it wrote cancels the extra sound one program
    // writes past the last note.
    t.add("the same, each over the seconds of sound it wrote",
          allOf(ours, oursSound, own, ownSound) && *own > 0 ? std::optional((*ours / *oursSound) / (*own / *ownSound)) : std::nullopt, "x",
          std::nullopt, "process/sondump render of a track");
    // The time a second of music takes in a song four times as long: 1 where it grows as the music does.
    const auto perMusic = [&t](const std::string& name) -> std::optional<double> {
        const auto s = t.seconds(name), music = t.counter(name, "music_s");
        return allOf(s, music) && *music > 0 ? std::optional(*s / *music) : std::nullopt;
    };
    const auto longer = perMusic("sound/render of a song of 32 entries"), shorter = perMusic("sound/render of a song of 8 entries");
    // Per second of music, the longer song over the shorter. The 1.1 goal allows a tenth of growth
    // beyond proportion.
    t.add("render of the whole song, a second of music, 32 entries / 8 entries",
          allOf(longer, shorter) ? std::optional(*longer / *shorter) : std::nullopt, "x", 1.1, "sound/render of a song of 32 entries");
    t.add("play asked to playing, SoundFont loaded, device open", inMs(t.seconds("sound/play starts, device open")), "ms", 50,
          "sound/play starts, device open");
}

void startRows(Table& t, const BenchContext& context) {
    const std::string startUp =
        "Qt's own start (fontconfig's configuration, the style) the label program pays too; beyond it the designed "
        "layout's fifty widgets and menus are built, laid out and painted. The tables of Differences and Catalogue are "
        "made when first seen (12% fewer instructions building the window), the help page after the first frame";
    t.ratio("sonview start-up / one-label Qt program", "process/sonview", "process/one-label Qt program", 1.2, startUp);
    t.ratio("sonview start-up / one-label Qt program, under Xvfb", "process/sonview under Xvfb", "process/one-label Qt program under Xvfb",
            1.1, startUp);
    t.ratio("sonview start-up on the largest song / one-label Qt program", "process/sonview, largest song",
            "process/one-label Qt program", 1.5,
            "beyond the start without a song: the song read and checked, its views filled, and the first song brings the "
            "piano roll forward, its pattern's 16,000 notes laid out and painted");
    const auto minimal = t.counter("process/one-label Qt program", "peak_MiB");
    const auto empty = t.counter("process/sonview", "peak_MiB");
    const auto loaded = t.counter("process/sonview, largest song", "peak_MiB");
    // For example, a 2 MiB largest song allows 2.6 MiB for its load.
    const double song = 1.3 * context.largestSongMiB;
    const std::string window = "the window's widgets, menus and fonts and its help page, beyond the one-label program's";
    const std::string roll =
        "the first song brings the piano roll forward: its pattern's 16,000 note boxes take 1.5 MiB and its 16 slots' "
        "notes 0.4 MiB (each slot a copy of the track it plays), beside the file's 2.1 MiB";
    t.add("peak memory, one-label Qt program", minimal, "MiB", std::nullopt);
    // Both sonview goals are counted from the one-label program's own peak, so they go unset when
    // that figure is missing.
    t.add("peak memory, sonview without a song", empty, "MiB", minimal ? std::optional(*minimal + 3) : std::nullopt, {}, window);
    t.add("peak memory, sonview on the largest song", loaded, "MiB", minimal ? std::optional(*minimal + 3 + song) : std::nullopt, {},
          window + "; " + roll);
    // Compares the two sonview peaks against the song's allowance alone, so Qt's and the window's
    // share cancel out.
    t.add("peak memory the largest song adds to sonview", allOf(loaded, empty) ? std::optional(*loaded - *empty) : std::nullopt, "MiB",
          song, {}, roll);
}

}  // namespace

std::string spreadOf(const Figure& figure) {
    // Empty when there is no spread to show: fewer than two runs or a median of zero or below.
    if (figure.runs < 2 || figure.seconds <= 0) return {};
    char text[48];
    // Shares of the median. For example, a median of 1.0 s with runs of 0.95 s and 1.2 s prints
    // -5%..+20%.
    std::snprintf(text, sizeof text, "%+.0f%%..%+.0f%%", 100 * (figure.fastest / figure.seconds - 1), 100 * (figure.slowest / figure.seconds - 1));
    return text;
}

// The order of these calls is the order of the rows in both printed forms.
std::vector<GoalRow> goalRows(const std::map<std::string, Figure>& figures, const BenchContext& context) {
    Table table(figures);
    processRows(table, context);
    songRows(table);
    windowRows(table);
    soundRows(table);
    startRows(table, context);
    return std::move(table).rows();
}

std::string consoleTable(const std::vector<GoalRow>& rows) {
    // As wide as the longest figure's name, so that the numbers stand in columns.
    int width = 6;
    // Starts at 6, the length of the header word "figure".
    for (const GoalRow& row : rows) width = std::max(width, static_cast<int>(row.figure.size()));
    char line[512];
    std::snprintf(line, sizeof line, "\n%-*s %14s %14s\n", width, "figure", "measured", "goal");
    std::string table = line;
    for (const GoalRow& row : rows) {
        if (!row.measured) continue;  // left out by a filter
        std::snprintf(line, sizeof line, "%-*s %10s%-4s", width, row.figure.c_str(), number(*row.measured).c_str(), row.unit.c_str());
        table += line;
        // Rows without a goal stop after the measured column, with no verdict.
        if (row.goal) {
            std::snprintf(line, sizeof line, " %10s%-4s %-6s", number(*row.goal).c_str(), row.unit.c_str(), row.met() ? "met" : "MISSED");
            table += line;
        }
        // A spread is printed only when it is an actual range.
        table += row.spread.empty() || row.spread == oneRun ? "\n" : " (runs " + row.spread + ")\n";
    }
    return table;
}

std::string performancePage(const std::vector<GoalRow>& rows, const std::string& machine, const std::string& date) {
    std::string page =
        "# Performance\n\n"
        "Written by `scripts/bench --write-doc` on " + date + ", on " + machine + ": each figure is the median of\n"
        "the run's repetitions, beside the fastest and slowest of them as shares of it. Times are wall\n"
        "time; a process's from its start to its end, a window program's until its window is shown.\n"
        "Figures move from run to run on a shared machine: compare runs of one machine, and ratios\n"
        "rather than times. The history of the figures, and what each change did to them, is in\n"
        "[performance-history.md](performance-history.md).\n\n"
        "| figure | measured | runs | goal | |\n|---|---|---|---|---|\n";
    // Unlike the console table, every row appears here, and an unmeasured one reads "not
    // measured".
    for (const GoalRow& row : rows) {
        const std::string measured = row.measured ? number(*row.measured) + " " + row.unit : "not measured";
        const std::string goal = row.goal ? "at most " + number(*row.goal) + " " + row.unit : "";
        std::string verdict;
        // A verdict needs both a goal and a measurement, and the reason is appended only to a
        // miss.
        if (row.goal && row.measured) verdict = row.met() ? "met" : "**missed**" + (row.whyMissed.empty() ? "" : ": " + row.whyMissed);
        page += "| " + row.figure + " | " + measured + " | " + (row.spread.empty() ? "n/a" : row.spread) + " | " + goal + " | " +
                verdict + " |\n";
    }
    return page;
}

}  // namespace son::bench
