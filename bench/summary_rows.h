#pragma once

#include <string>
#include <vector>

namespace bench {

// One row of the table scripts/bench prints once every benchmark has run: a
// figure against its peer or floor measured in the same run, the goal, and
// whether this run met it.
struct SummaryRow {
  std::string figure;    // what was measured, at which size
  std::string measured;  // the figure with its unit, e.g. "41 bytes"
  std::string against;   // the peer or floor with its figure, e.g. "full redraw 2100 bytes"
  double ratio = 0;      // measured over against; 0 when there is none
  std::string goal;      // e.g. "<= 64 bytes"
  bool holds = false;
};

// Appends the rows to the file named by the environment variable
// BENCH_SUMMARY, one a line with tab-separated fields; nothing when it is not
// set (a benchmark run on its own keeps its own table).
void addSummaryRows(const std::vector<SummaryRow>& rows);

}  // namespace bench
