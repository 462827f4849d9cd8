/*
 * Folds the rows into one figure per name. Each plain run adds to the run count and widens the
 * fastest-to-slowest range. The latest run sets seconds and counters until a median row arrives,
 * which then keeps them. Other aggregates are ignored.
 */
#include "bench_summary/run_summary.h"

#include <algorithm>

namespace son::bench {

std::map<std::string, Figure> summarize(const std::vector<RunRow>& rows) {
    std::map<std::string, Figure> figures;
    std::map<std::string, bool> hasMedian;
    for (const RunRow& row : rows) {
        Figure& figure = figures[row.name];
        if (row.aggregate.empty()) {
            // The first run seeds both bounds; otherwise the zero a Figure starts with would
            // always stay the fastest.
            figure.fastest = figure.runs == 0 ? row.seconds : std::min(figure.fastest, row.seconds);
            figure.slowest = figure.runs == 0 ? row.seconds : std::max(figure.slowest, row.seconds);
            ++figure.runs;
            // A run stands for the benchmark until its median comes.
            if (!hasMedian[row.name]) {
                figure.seconds = row.seconds;
                figure.counters = row.counters;
            }
        } else if (row.aggregate == "median") {
            hasMedian[row.name] = true;
            figure.seconds = row.seconds;
            figure.counters = row.counters;
        }
    }
    return figures;
}

}  // namespace son::bench
