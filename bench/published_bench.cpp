/*
 * Times building the US-CO libraries from generated airport files at three sizes, against a floor
 * that only reads such files whole. A workspace writes its files on construction, before any clock
 * starts, and each build or read is then timed on its own. The selection stays at 2999 airports
 * while the rows around it grow, so a longer time at a larger size does not come from selecting
 * more.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/floors.h"
#include "bench/published_files.h"
#include "bench/ratio_table.h"
#include "bench/sized_workspaces.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/test_platform.h"
#include "tools/avlib/library_builder.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

// The published airports file holds about 80 000 rows.
constexpr int kSizes[] = {20000, 40000, 80000};
constexpr int kSelected = 2999;  // the airports of US-CO, the library's capacity
constexpr double kGoalMs = 1000;
// These must stay the names writePublishedFiles gives its files, or the floor reads something
// else.
const char* const kFiles[] = {"airports.csv", "runways.csv", "airport-frequencies.csv", "navaids.csv"};

double secondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// The published files of one size and the directory the libraries go to.
class Workspace {
 public:
  explicit Workspace(int airports) {
    fs::create_directories(dir_.path() / "published");
    fs::create_directories(dir_.path() / "libraries");
    writePublishedFiles(dir_.path() / "published", airports, kSelected);
  }
  // Builds the libraries of US-CO; the seconds it took.
  double build() {
    // Both disks are set up before the clock starts, so the seconds cover buildFromPublished
    // alone.
    suite::host::PosixDisk sources(dir_.path() / "published", {});
    suite::host::PosixDisk target(dir_.path() / "libraries", {});
    avlib::Selection selection;
    selection.regions = {"US-CO"};
    const Clock::time_point started = Clock::now();
    const avlib::BuildOutcome outcome = avlib::buildFromPublished(sources, nullptr, "", target, selection);
    const double seconds = secondsSince(started);
    if (!outcome.ok()) throw std::runtime_error(avlib::refusalText(outcome.refusals.front()));
    // The first line must read "2999 airports from airports.csv"; another count throws, so no time
    // is reported for a different amount of work.
    if (outcome.written.front() != std::to_string(kSelected) + " airports from airports.csv")
      throw std::runtime_error("the selection is not " + std::to_string(kSelected) + " airports");
    return seconds;
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> paths;
    for (const char* file : kFiles) paths.push_back(dir_.path() / "published" / file);
    return paths;
  }

 private:
  suite::testing::TempDirectory dir_;
};

class PublishedBench {
 public:
  void build(benchmark::State& run) {
    // Fetched ahead of the loop, so getting the workspace is not part of an iteration.
    Workspace& workspace = of(run);
    for (auto _ : run) run.SetIterationTime(workspace.build());
  }
  void readFiles(benchmark::State& run) {
    const std::vector<fs::path> files = of(run).files();
    for (auto _ : run) {
      const Clock::time_point started = Clock::now();
      // DoNotOptimize keeps the compiler from dropping a read whose result is not used.
      benchmark::DoNotOptimize(readWhole(files));
      run.SetIterationTime(secondsSince(started));
    }
  }

 private:
  Workspace& of(benchmark::State& run) { return workspaces_.of(run); }
  // The same counter name goes to the RatioTable in main, which takes a run's size from it.
  SizedWorkspaces<Workspace> workspaces_{"airports"};
};

void registerBenchmarks(PublishedBench& bench) {
  // The family names must match those of the RatioFigure in main.
  registerSizedFigures<PublishedBench>(
      bench, {{"published", &PublishedBench::build}, {"published_floor", &PublishedBench::readFiles}},
      {kSizes[0], kSizes[1], kSizes[2]});
}

}  // namespace
}  // namespace bench

// published_bench [Google Benchmark options]: avlib --ourairports on
// published files of 20 000 to 80 000 airports, selecting 2999.
int main(int argc, char** argv) {
  bench::PublishedBench published;
  // maxRatio stays 0, so the goal is kGoalMs at the largest size, with time linear in the size.
  bench::RatioTable table("airports", {{"published", "published_floor", "read files", bench::kGoalMs, true}});
  return bench::runSizedBenchmarks(
      argc, argv, [&] { bench::registerBenchmarks(published); }, table);
}
