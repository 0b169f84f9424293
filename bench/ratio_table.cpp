#include "bench/ratio_table.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace bench {
namespace {

double milliseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
         benchmark::GetTimeUnitMultiplier(run.time_unit);
}

std::string formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void RatioTable::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    const auto flights = run.counters.find("flights");
    // With repetitions the median stands for them; it comes after them.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median) ||
        flights == run.counters.end()) {
      continue;
    }
    Times& times = times_[static_cast<long>(flights->second.value)];
    const std::string& family = run.run_name.function_name;
    if (family == "report") times.reportMs = milliseconds(run);
    if (family == "floor") times.floorMs = milliseconds(run);
  }
}

void RatioTable::Finalize() {
  std::ostream& out = GetOutputStream();
  out << "\n  flights   report ms    floor ms   report/floor   per flight vs first\n";
  double firstPerFlight = 0;
  for (const auto& [flights, times] : times_) {
    const double perFlight = times.reportMs / static_cast<double>(flights);
    if (firstPerFlight == 0) firstPerFlight = perFlight;
    out << formatted("%9.0f", static_cast<double>(flights)) << formatted("%12.1f", times.reportMs)
        << formatted("%12.1f", times.floorMs)
        << (times.floorMs > 0 ? formatted("%15.1f", times.reportMs / times.floorMs) : std::string(15, ' '))
        << (firstPerFlight > 0 ? formatted("%22.2f", perFlight / firstPerFlight) : std::string()) << '\n';
  }
  ConsoleReporter::Finalize();
}

}  // namespace bench
