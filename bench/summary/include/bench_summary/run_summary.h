// What a benchmark run stands for in the goals table. Google Benchmark reports each repetition of
// a benchmark and then its aggregates (mean, median, standard deviation, coefficient of
// variation) under one name; the table takes the median where there are repetitions and the one
// run where there are none, and the spread of the repetitions beside it.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace son::bench {

// One row of the report: a run, or an aggregate of the runs of one benchmark.
struct RunRow {
    std::string name;
    std::string aggregate;  // empty for a run; "mean", "median", "stddev" or "cv" for an aggregate
    double seconds = 0;     // wall time per iteration
    std::map<std::string, double> counters;
};

struct Figure {
    double seconds = 0;
    std::map<std::string, double> counters;
    int runs = 0;         // the repetitions measured
    double fastest = 0;   // the fastest and slowest of them
    double slowest = 0;
};

// Each benchmark's figure, by name, from the rows in the order they were reported.
[[nodiscard]] std::map<std::string, Figure> summarize(const std::vector<RunRow>& rows);

}  // namespace son::bench
