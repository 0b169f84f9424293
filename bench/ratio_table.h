#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The wall time of a run in milliseconds, and a number in a printf format.
double runMilliseconds(const benchmark::BenchmarkReporter::Run& run);
std::string formatted(const char* format, double value);

// One figure of the table: the runs of family at each size against the runs
// of floorFamily (what floorName says) at the same size.
struct RatioFigure {
  std::string family;
  std::string floorFamily;
  std::string floorName;
  // The goal: the time at the largest size under goalMs, and the time linear
  // in the size.
  double goalMs = 0;
  // True when the time grows with the size: its growth is the time per entry
  // over that of the smallest size. False when it stays the same whatever
  // the size (a page turn): the growth is the time over that of the smallest.
  bool growsWithSize = true;
  // When above 0 the goal is the time at the largest size at most this many
  // times the floor's (and linear) in place of goalMs.
  double maxRatio = 0;
};

// The console report of Google Benchmark, followed by one table: for each
// figure and size the time, the floor's time, the time over the floor's, the
// growth (1.00 everywhere when the time is linear in the size), the goal and
// whether it holds. With repetitions the table takes their median. Runs name
// their size in the counter sizeCounter; a run that carries the counter
// "repeats" timed that many steps at once, and its time is given per step.
class RatioTable : public benchmark::ConsoleReporter {
 public:
  // The printed logbook report: the family "report" against the family
  // "floor", and "pdf" (the report to pdf:DIR) against "report" (to a
  // file), by the counter "flights".
  RatioTable();
  RatioTable(std::string sizeCounter, std::vector<RatioFigure> figures);

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Times {
    double ms = 0;
    double floorMs = 0;
  };
  using SizeTimes = std::map<long, Times>;
  void printFigure(std::ostream& out, const RatioFigure& figure, const SizeTimes& sizes) const;

  std::string sizeCounter_;
  std::vector<RatioFigure> figures_;
  std::map<std::string, SizeTimes> times_;  // by the figure's family
};

}  // namespace bench
