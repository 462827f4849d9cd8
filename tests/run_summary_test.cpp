// The goals table reads each benchmark's median where it was repeated, its one run where not,
// and the spread of its repetitions: rows as Google Benchmark reports them.
#include <gtest/gtest.h>

#include "bench_summary/run_summary.h"

namespace son::bench {
namespace {

TEST(RunSummary, OneRunStandsForItsBenchmark) {
    const auto figures = summarize({{"click", "", 0.002, {{"paint_ms", 1.5}}}, {"floor", "", 0.001, {}}});
    EXPECT_DOUBLE_EQ(figures.at("click").seconds, 0.002);
    EXPECT_DOUBLE_EQ(figures.at("click").counters.at("paint_ms"), 1.5);
    EXPECT_EQ(figures.at("click").runs, 1);
    EXPECT_DOUBLE_EQ(figures.at("floor").seconds, 0.001);
}

// Three repetitions, then the aggregates in the order the library reports them: the median is
// the figure, not the last row (the coefficient of variation, a ratio, read as seconds before).
TEST(RunSummary, RepetitionsGiveTheirMedianAndSpread) {
    const std::vector<RunRow> rows = {
        {"click", "", 0.004, {{"paint_ms", 3}}}, {"click", "", 0.002, {{"paint_ms", 1}}},
        {"click", "", 0.003, {{"paint_ms", 2}}}, {"click", "mean", 0.003, {{"paint_ms", 2}}},
        {"click", "median", 0.003, {{"paint_ms", 2}}}, {"click", "stddev", 0.001, {{"paint_ms", 1}}},
        {"click", "cv", 0.33, {{"paint_ms", 0.5}}},
    };
    const Figure figure = summarize(rows).at("click");
    EXPECT_DOUBLE_EQ(figure.seconds, 0.003);
    EXPECT_DOUBLE_EQ(figure.counters.at("paint_ms"), 2);
    EXPECT_EQ(figure.runs, 3);
    EXPECT_DOUBLE_EQ(figure.fastest, 0.002);
    EXPECT_DOUBLE_EQ(figure.slowest, 0.004);
}

TEST(RunSummary, BenchmarksKeepTheirOwnRows) {
    const std::vector<RunRow> rows = {
        {"a", "", 1, {}}, {"a", "", 3, {}}, {"a", "median", 2, {}}, {"a", "cv", 0.5, {}}, {"b", "", 7, {}},
    };
    const auto figures = summarize(rows);
    EXPECT_DOUBLE_EQ(figures.at("a").seconds, 2);
    EXPECT_DOUBLE_EQ(figures.at("b").seconds, 7);
    EXPECT_EQ(figures.at("b").runs, 1);
}

}  // namespace
}  // namespace son::bench
