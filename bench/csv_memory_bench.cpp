#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/logbook_files.h"
#include "bench/summary_rows.h"
#include "suite/host/io/processes.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

constexpr int kSizes[] = {1000, 100000, 1000000};
// The export streams the log: its peak may grow by half from the smallest
// logbook to the largest, not with the flights.
constexpr double kMostGrowth = 1.5;

std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// The peak memory of avplcsv writing a logbook of flights in a layout to a file.
std::size_t exportPeak(int flights, const std::string& format) {
  const suite::testing::TempDirectory dir;
  writeLogbook(dir.path(), {.flights = flights});
  std::ofstream(dir.path() / "state.ini", std::ios::binary) << logbookStateText(0);
  const suite::host::MeasuredRun run = suite::host::runMeasuringMemory(
      AVPLCSV_PROGRAM, {"avplcsv", "state.ini", "--format", format, "-o", "out.csv"}, {}, dir.path());
  if (run.status != 0)
    std::fprintf(stderr, "avplcsv ended with status %d at %d flights\n", run.status, flights);
  return run.status == 0 ? run.peakBytes : 0;
}

}  // namespace
}  // namespace bench

// csv_memory_bench: the peak memory (VmHWM) of avplcsv exporting logbooks of
// 1 000, 100 000 and 1 000 000 flights, against the smallest.
int main() {
  std::vector<bench::SummaryRow> rows;
  std::printf("%-14s %10s %12s %10s   %s\n", "layout", "flights", "VmHWM", "ratio", "goal");
  for (const std::string format : {"myflightbook", "foreflight", "suite"}) {
    std::size_t smallest = 0;
    for (const int flights : bench::kSizes) {
      const std::size_t peak = bench::exportPeak(flights, format);
      if (smallest == 0) smallest = peak;
      const double ratio = smallest > 0 ? static_cast<double>(peak) / static_cast<double>(smallest) : 0;
      const bool holds = peak > 0 && ratio <= bench::kMostGrowth;
      const bool largest = flights == bench::kSizes[std::size(bench::kSizes) - 1];
      std::printf("%-14s %10d %12s %10.2f   %s\n", format.c_str(), flights, bench::megabytes(peak).c_str(),
                  ratio,
                  largest ? (holds ? "<= 1.5 x the smallest: holds" : "<= 1.5 x the smallest: FAILS") : "");
      rows.push_back(
          {"avplcsv --format " + format + " " + std::to_string(flights) + " flights: peak memory (VmHWM)",
           bench::megabytes(peak),
           std::to_string(bench::kSizes[0]) + " flights " + bench::megabytes(smallest), ratio,
           "<= 1.5 x the smallest", holds});
    }
  }
  bench::addSummaryRows(rows);
  return 0;
}
