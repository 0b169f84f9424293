/*
 * Collects benchmark runs by figure and size, then prints each figure's time against its floor and
 * judges the goal. ReportRuns fills times_ while the benchmarks run; Finalize walks the figures in
 * their given order and has printFigure write the lines and pass the same results to
 * addSummaryRows. Judging waits until Finalize because growth and the verdict need all sizes of a
 * figure.
 */
#include "bench/ratio_table.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "bench/summary_rows.h"

namespace bench {
namespace {

// Growth above this is more than linear: a time that grows with the square
// of the size shows 3 at three times the smallest size.
constexpr double kLinearGrowth = 1.5;
// The report as a PDF takes at most this many times the report to a file.
constexpr double kPdfMaxRatio = 3;

// A run of 50 ms with the counter "repeats" at 10 counts as 5 ms. Without the counter, or with one
// not above 0, the whole time stands, which also avoids dividing by zero.
double perStep(const benchmark::BenchmarkReporter::Run& run) {
  const auto repeats = run.counters.find("repeats");
  if (repeats == run.counters.end() || repeats->second.value <= 0) return runMilliseconds(run);
  return runMilliseconds(run) / repeats->second.value;
}

// Text that fills the width still gets one space after it, so that columns never run together.
std::string leftAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + ' ' : text + std::string(width - text.size(), ' ');
}

}  // namespace

double runMilliseconds(const benchmark::BenchmarkReporter::Run& run) {
  // The multiplier is the number of units in a second, so 2000000 ns become 2000000 * 1e3 / 1e9 =
  // 2 ms.
  return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
         benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// The format must take exactly one double. Results longer than 31 characters are cut off.
std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

RatioTable::RatioTable()
    : RatioTable("flights", {{"report", "floor", "write once", 500, true},
                             {"pdf", "report", "to a file", 0, true, kPdfMaxRatio}}) {}

RatioTable::RatioTable(std::string sizeCounter, std::vector<RatioFigure> figures)
    : sizeCounter_(std::move(sizeCounter)), figures_(std::move(figures)) {}

void RatioTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const auto size = run.counters.find(sizeCounter_);
    // With repetitions the median stands for them; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Single repetitions pass as well as the median; because the median is reported last, it
    // overwrites their times. Other aggregates, such as the mean, are left out.
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median) || size == run.counters.end()) {
      continue;
    }
    const std::string& family = run.run_name.function_name;
    for (const RatioFigure& figure : figures_) {
      // One run can serve two figures: in the default table "report" is the time of its own figure
      // and the floor of "pdf". Hence the loop goes on after a match.
      if (family != figure.family && family != figure.floorFamily) continue;
      Times& times = times_[figure.family][static_cast<long>(size->second.value)];
      if (family == figure.family) times.ms = perStep(run);
      if (family == figure.floorFamily) times.floorMs = perStep(run);
    }
  }
}

void RatioTable::Finalize() {
  std::ostream& out = GetOutputStream();
  // Pads the counter name to the 10 columns of the sizes below: "flights" gets three spaces in
  // front.
  out << '\n'
      << leftAligned("figure", 10)
      << std::string(sizeCounter_.size() < 10 ? 10 - sizeCounter_.size() : 1, ' ') + sizeCounter_
      << "     time ms   " << leftAligned("floor", 12) << "  floor ms   time/floor   growth   goal\n";
  for (const RatioFigure& figure : figures_) {
    if (const auto sizes = times_.find(figure.family); sizes != times_.end())
      printFigure(out, figure, sizes->second);
  }
  ConsoleReporter::Finalize();
}

void RatioTable::printFigure(std::ostream& out, const RatioFigure& figure, const SizeTimes& sizes) const {
  double firstPerSize = 0;
  bool linear = true;
  // The map is ordered by size, so the row that brings this to 0 is the largest size, the one the
  // goal is judged at.
  std::size_t left = sizes.size();
  std::vector<SummaryRow> rows;
  for (const auto& [size, times] : sizes) {
    // If 20000 entries take 100 ms and 40000 take 400 ms, the time per entry doubles: growth is
    // 2.00, above kLinearGrowth, and the figure fails.
    const double perSize = figure.growsWithSize ? times.ms / static_cast<double>(size) : times.ms;
    if (firstPerSize == 0) firstPerSize = perSize;
    const double growth = firstPerSize > 0 ? perSize / firstPerSize : 0;
    // One size that is too slow, or has no time, fails the whole figure, even if the largest size
    // meets its limit.
    linear = linear && times.ms > 0 && growth <= kLinearGrowth;
    out << leftAligned(figure.family, 10) << formatted("%10.0f", static_cast<double>(size))
        << formatted("%12.3f", times.ms) << "   " << leftAligned(figure.floorName, 12)
        << (times.floorMs > 0 ? formatted("%10.3f", times.floorMs) : std::string(10, ' '))
        << (times.floorMs > 0 ? formatted("%13.1f", times.ms / times.floorMs) : std::string(13, ' '))
        << formatted("%9.2f", growth);
    SummaryRow row{figure.family + ", " + std::to_string(size) + " " + sizeCounter_,
                   formatted("%.3f ms", times.ms) + formatted(" (growth %.2f)", growth),
                   times.floorMs > 0 ? figure.floorName + formatted(" %.3f ms", times.floorMs) : "-",
                   times.floorMs > 0 ? times.ms / times.floorMs : 0,
                   formatted("growth <= %.1f", kLinearGrowth),
                   times.ms > 0 && growth <= kLinearGrowth};
    // The last row's summary gets the figure's full goal and verdict; the rows before it keep
    // their own growth check. A ratio goal cannot hold without a floor time.
    if (--left == 0) {
      const bool byRatio = figure.maxRatio > 0;
      const bool holds = linear && times.ms > 0 &&
                         (byRatio ? times.floorMs > 0 && times.ms <= figure.maxRatio * times.floorMs
                                  : times.ms < figure.goalMs);
      row.goal = byRatio ? formatted("at most %.0fx, linear", figure.maxRatio)
                         : formatted("under %.0f ms, linear", figure.goalMs);
      out << "   " << row.goal << ": " << (holds ? "holds" : "FAILS");
      row.holds = holds;
    }
    rows.push_back(std::move(row));
    out << '\n';
  }
  addSummaryRows(rows);
}

}  // namespace bench
