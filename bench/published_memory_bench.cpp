#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/published_files.h"
#include "bench/summary_rows.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/test_platform.h"
#include "tools/avlib/library_builder.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

constexpr int kSizes[] = {1000, 100000, 1000000};
constexpr int kSelected = 500;  // the airports of US-CO at every size
// Memory follows the selection: of a row outside it only the few values the
// joins need are kept, so each row past the smallest size adds at most this
// much to the peak (it was about 1 500 bytes when the files were held whole).
constexpr double kGoalBytesPerRow = 16;

// The peak resident memory of this process so far, in KiB (VmHWM).
long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

// Builds the libraries of US-CO from the published files in directory, as
// avlib --ourairports does, and prints the peak memory of the process.
int measure(const fs::path& directory) {
  suite::host::PosixDisk sources(directory / "published", {});
  suite::host::PosixDisk target(directory / "libraries", {});
  avlib::Selection selection;
  selection.regions = {"US-CO"};
  const avlib::BuildOutcome outcome = avlib::buildFromPublished(sources, nullptr, "", target, selection);
  if (!outcome.ok()) throw std::runtime_error(avlib::refusalText(outcome.refusals.front()));
  if (outcome.written.front() != std::to_string(kSelected) + " airports from airports.csv")
    throw std::runtime_error("the selection is not " + std::to_string(kSelected) + " airports");
  std::cout << peakKilobytes() << '\n';
  return 0;
}

// The peak memory of a build on published files of `rows` airports (and as
// many runways, twice as many frequencies), each in a process of its own so
// that no size inherits the peak of another.
long peakAt(const std::string& self, int rows) {
  const suite::testing::TempDirectory dir;
  fs::create_directories(dir.path() / "published");
  fs::create_directories(dir.path() / "libraries");
  writePublishedFiles(dir.path() / "published", rows, kSelected);
  const fs::path figure = dir.path() / "peak";
  const std::string command =
      "'" + self + "' --measure='" + dir.path().string() + "' > '" + figure.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the build failed: " + command);
  std::ifstream in(figure);
  long kilobytes = 0;
  if (!(in >> kilobytes)) throw std::runtime_error("no peak from " + command);
  return kilobytes;
}

int run(const std::string& self) {
  std::vector<long> peaks;
  for (int rows : kSizes) peaks.push_back(peakAt(self, rows));
  std::printf("%-22s %9s %9s %13s  %s\n", "avlib --ourairports", "peak MiB", "ratio", "bytes a row", "goal");
  std::vector<SummaryRow> rows;
  bool holds = true;
  char goal[64];
  std::snprintf(goal, sizeof goal, "<= %.0f bytes a row past %d", kGoalBytesPerRow, kSizes[0]);
  for (std::size_t k = 0; k < peaks.size(); ++k) {
    const double ratio = static_cast<double>(peaks[k]) / static_cast<double>(peaks[0]);
    // What each row past the smallest size adds to the peak.
    const double perRow =
        k == 0 ? 0 : static_cast<double>(peaks[k] - peaks[0]) * 1024.0 / (kSizes[k] - kSizes[0]);
    const bool last = k + 1 == peaks.size();
    const bool met = perRow <= kGoalBytesPerRow;
    if (last) holds = met;
    std::printf("%-22s %9.1f %9.2f %13.1f  %s\n", (std::to_string(kSizes[k]) + " rows").c_str(),
                static_cast<double>(peaks[k]) / 1024.0, ratio, perRow,
                last ? (std::string(goal) + (met ? ": holds" : ": FAILS")).c_str() : "");
    char measured[64];
    std::snprintf(measured, sizeof measured, "%.1f MiB (%.1f bytes a row)",
                  static_cast<double>(peaks[k]) / 1024.0, perRow);
    char against[64];
    std::snprintf(against, sizeof against, "%d rows %.1f MiB", kSizes[0],
                  static_cast<double>(peaks[0]) / 1024.0);
    rows.push_back({"published peak memory/" + std::to_string(kSizes[k]), measured, against, ratio,
                    last ? goal : "", !last || met});
  }
  addSummaryRows(rows);
  return holds ? 0 : 1;
}

}  // namespace
}  // namespace bench

// published_memory_bench: the peak memory (VmHWM) of avlib --ourairports on
// published files of 1 000, 100 000 and 1 000 000 airports, 500 of them
// selected, and its ratio to the smallest.
int main(int argc, char** argv) {
  try {
    const std::string measure = "--measure=";
    if (argc == 2 && std::string(argv[1]).rfind(measure, 0) == 0)
      return bench::measure(std::string(argv[1]).substr(measure.size()));
    return bench::run(std::filesystem::absolute(argv[0]).string());
  } catch (const std::exception& failure) {
    std::cerr << "published_memory_bench: " << failure.what() << '\n';
    return 2;
  }
}
