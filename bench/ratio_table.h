#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The console report of Google Benchmark, followed by the table of the runs
// it knows. With repetitions the table takes their median.
//
// The printed report: for each flight count the report's time, the floor's
// time (the same bytes written to a file at once), the report's time over the
// floor's, and the time per flight over that of the smallest flight count
// (1.00 everywhere when the time grows linearly with the flights). Runs name
// their flight count in the counter "flights"; the report runs are the family
// "report", the floor runs the family "floor".
//
// The DUAT flood: the rate at which avduat, picocom and the bare
// pseudo-terminal pair take the same flood, avduat's rate over picocom's
// against the goal of twice, and whether every capture held the flood byte
// for byte and avduat's screen showed its last lines. Runs name the flood's
// size in the counter "flood_bytes", its checks in the counters "exact" and
// "screen" (1 or 0); the families are "flood/avduat", "flood/picocom" and
// "flood/raw_pair".
class RatioTable : public benchmark::ConsoleReporter {
 public:
  static constexpr double kFloodGoal = 2.0;

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Times {
    double reportMs = 0;
    double floorMs = 0;
  };
  // One receiver of the flood over every run of it.
  struct Flood {
    double megabytesPerSecond = 0;
    bool exact = true;
    bool screenShown = true;
    bool failed = false;
  };

  void takeFloodRun(const Run& run, bool median);
  void printReportTable(std::ostream& out) const;
  void printFloodTable(std::ostream& out) const;

  std::map<long, Times> times_;
  std::map<std::string, Flood> floods_;
};

}  // namespace bench
