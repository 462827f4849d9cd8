// The goals table: each figure the benchmarks stand for (a ratio, a time or a memory), beside
// its goal, read from the benchmarks' figures; printed after a run, and written as the table of
// docs/performance.md with the date and the machine it came from, so that a figure in the
// documents is the one a run gave.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_summary/run_summary.h"

namespace son::bench {

struct GoalRow {
    std::string figure;
    std::optional<double> measured;  // none where the run left it out (a filter)
    std::string unit;                // "x", "ms" or "MiB"
    std::optional<double> goal;      // at most; none for a figure shown for what it says
    std::string spread;              // "-3%..+5%": the fastest and slowest run; "one run"; empty for a count
    std::string whyMissed;           // what profiling found, said where the goal is missed
    [[nodiscard]] bool met() const { return measured && goal && *measured <= *goal; }
};

// What some goals are measured against, besides the figures.
struct BenchContext {
    double largestSongMiB = 0;  // the largest song's file
};

// The fastest and slowest repetition as shares of the figure, where there were several.
[[nodiscard]] std::string spreadOf(const Figure& figure);

// Every row of the table, in its order; a figure the run did not measure has a row without one.
[[nodiscard]] std::vector<GoalRow> goalRows(const std::map<std::string, Figure>& figures, const BenchContext& context);

// The table as the run prints it, one line a figure it measured.
[[nodiscard]] std::string consoleTable(const std::vector<GoalRow>& rows);

// docs/performance.md: the machine, the date and the command, then the table in Markdown, a row
// for every goal (measured or not), each goal met or missed, a missed one with what was found.
[[nodiscard]] std::string performancePage(const std::vector<GoalRow>& rows, const std::string& machine, const std::string& date);

}  // namespace son::bench
