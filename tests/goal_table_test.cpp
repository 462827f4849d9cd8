// The goals table of the benchmarks, and the page docs/performance.md that a run writes from it:
// a row for every goal, measured or not; a ratio read from its two benchmarks with the spread of
// the one measured; met or missed by its goal, a missed one with what was found; and the page
// kept in the tree is one a run wrote, with every goal there and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench_summary/goals.h"

namespace son::bench {
namespace {

// A benchmark's figure: its median and its fastest and slowest of three runs.
Figure figure(double seconds, double fastest, double slowest) { return {seconds, {}, 3, fastest, slowest}; }

const BenchContext context{2.0};

GoalRow rowNamed(const std::vector<GoalRow>& rows, const std::string& figure) {
    for (const GoalRow& row : rows) {
        if (row.figure == figure) return row;
    }
    throw std::runtime_error("no row " + figure);
}

// The page's lines of the table, each cut at its cells.
std::vector<std::vector<std::string>> tableOf(const std::string& page) {
    std::vector<std::vector<std::string>> table;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.rfind("| figure |", 0) == 0) continue;
        std::vector<std::string> cells;
        std::istringstream parts(line.substr(2));
        for (std::string cell; std::getline(parts, cell, '|');) {
            const auto first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        table.push_back(cells);
    }
    return table;
}

TEST(GoalTable, ARatioComesFromItsTwoBenchmarksWithTheSpreadOfTheMeasuredOne) {
    const std::map<std::string, Figure> figures = {{"process/sondump report", figure(0.003, 0.0027, 0.0036)},
                                                   {"process/cat", figure(0.002, 0.001, 0.004)}};
    const GoalRow report = rowNamed(goalRows(figures, context), "sondump report / cat, largest song");
    ASSERT_TRUE(report.measured.has_value());
    EXPECT_DOUBLE_EQ(*report.measured, 1.5);
    EXPECT_EQ(report.spread, "-10%..+20%");
    EXPECT_TRUE(report.met());  // its goal is twice cat
}

TEST(GoalTable, AMissedGoalSaysWhatWasFound) {
    const std::map<std::string, Figure> figures = {{"archive/catalog of 1,000 songs", figure(0.8, 0.776, 0.816)},
                                                   {"archive/scan of 1,000 songs", figure(0.02, 0.02, 0.02)}};
    const std::vector<GoalRow> rows = goalRows(figures, context);
    const GoalRow catalog = rowNamed(rows, "sondump catalog / scan, 1,000 songs");
    EXPECT_FALSE(catalog.met());
    EXPECT_FALSE(catalog.whyMissed.empty());
    const auto table = tableOf(performancePage(rows, "a machine", "2026-12-14"));
    const auto line = std::find_if(table.begin(), table.end(), [](const auto& cells) { return cells[0] == "sondump catalog / scan, 1,000 songs"; });
    ASSERT_NE(line, table.end());
    EXPECT_EQ((*line)[1], "40.00 x");
    EXPECT_EQ((*line)[2], "-3%..+2%");
    EXPECT_EQ((*line)[3], "at most 2.00 x");
    EXPECT_EQ((*line)[4], "**missed**: " + catalog.whyMissed);
}

// A median over its goal whose fastest run met it says so, before what profiling found; one whose
// fastest run missed it too says only what was found.
TEST(GoalTable, AGoalMissedByTheSpreadSaysSo) {
    const std::map<std::string, Figure> figures = {{"process/sondump fields --json", figure(0.27, 0.24, 0.30)},
                                                   {"process/cat of the fields' JSON", figure(0.1, 0.1, 0.1)},
                                                   {"archive/catalog of 1,000 songs", figure(0.8, 0.776, 0.816)},
                                                   {"archive/scan of 1,000 songs", figure(0.02, 0.02, 0.02)}};
    const std::vector<GoalRow> rows = goalRows(figures, context);
    const GoalRow fields = rowNamed(rows, "sondump fields --json / cat of its output, largest song");
    EXPECT_FALSE(fields.met());
    EXPECT_EQ(fields.whyMissed, "by the runs' spread: the fastest run met it");
    const GoalRow catalog = rowNamed(rows, "sondump catalog / scan, 1,000 songs");
    EXPECT_EQ(catalog.whyMissed.find("spread"), std::string::npos);
    EXPECT_FALSE(catalog.whyMissed.empty());
}

// A share as small as a fiftieth keeps its digits, so that met and missed read apart.
TEST(GoalTable, SmallFiguresKeepTheirDigits) {
    Figure render = figure(0.126, 0.125, 0.127);
    render.counters["music_s"] = 6.0;
    const std::vector<GoalRow> rows = goalRows({{"sound/render of a 2000-event track", render}}, context);
    const auto table = tableOf(performancePage(rows, "a machine", "2026-12-14"));
    const auto line = std::find_if(table.begin(), table.end(), [](const auto& cells) { return cells[0] == "render time / music time, a 2000-event track"; });
    ASSERT_NE(line, table.end());
    EXPECT_EQ((*line)[1], "0.0210 x");
    EXPECT_EQ((*line)[3], "at most 0.0200 x");
    EXPECT_EQ((*line)[4].rfind("**missed**", 0), 0u);
}

TEST(GoalTable, AFigureTheRunLeftOutHasARowThatSaysSo) {
    const std::vector<GoalRow> rows = goalRows({}, context);
    ASSERT_FALSE(rows.empty());
    const std::string page = performancePage(rows, "a machine", "2026-12-14");
    EXPECT_NE(page.find("2026-12-14, on a machine"), std::string::npos);
    const auto table = tableOf(page);
    ASSERT_EQ(table.size(), rows.size());
    for (const auto& cells : table) {
        ASSERT_EQ(cells.size(), 5u) << cells[0];
        EXPECT_EQ(cells[1], "not measured") << cells[0];
        EXPECT_EQ(cells[4], "") << cells[0];  // neither met nor missed
    }
    // Nothing measured is printed on the console.
    EXPECT_EQ(consoleTable(rows).find(" x "), std::string::npos);
}

// The page in the tree was written by a run: every goal has its row there, measured, with its
// spread (or "one run"), and each goal met or missed.
TEST(GoalTable, ThePerformancePageHoldsEveryGoalMeasured) {
    std::ifstream in(std::string(SONVIEW_SOURCE_DIR) + "/docs/performance.md");
    std::ostringstream page;
    page << in.rdbuf();
    ASSERT_NE(page.str().find("Written by `scripts/bench --write-doc` on "), std::string::npos);
    const auto table = tableOf(page.str());
    for (const GoalRow& goal : goalRows({}, context)) {
        const auto line = std::find_if(table.begin(), table.end(), [&](const auto& cells) { return cells[0] == goal.figure; });
        ASSERT_NE(line, table.end()) << "no row for " << goal.figure;
        EXPECT_NE((*line)[1], "not measured") << goal.figure;
        EXPECT_FALSE((*line)[2].empty()) << goal.figure;
        if (goal.goal) {
            const std::string& verdict = (*line)[4];
            EXPECT_TRUE(verdict == "met" || verdict.rfind("**missed**", 0) == 0) << goal.figure << ": " << verdict;
        }
    }
}

}  // namespace
}  // namespace son::bench
