#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace bench {

// The console report of Google Benchmark, followed by one table of the
// report runs: for each flight count the report's time, the floor's time
// (the same bytes written to a file at once), the report's time over the
// floor's, and the time per flight over that of the smallest flight count
// (1.00 everywhere when the time grows linearly with the flights).
// With repetitions the table takes their median. Runs name their flight
// count in the counter "flights"; the report runs are the family "report",
// the floor runs the family "floor".
class RatioTable : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Times {
    double reportMs = 0;
    double floorMs = 0;
  };
  std::map<long, Times> times_;
};

}  // namespace bench
