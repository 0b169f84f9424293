#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/floors.h"
#include "bench/ratio_table.h"
#include "bench/report_workspace.h"
#include "bench/sized_workspaces.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPrintedDirOption = "--printed-dir=";

// The workspaces of the flight counts, made on first use, and where the
// printed reports are kept for comparing one build with another.
class ReportBench {
 public:
  explicit ReportBench(std::optional<fs::path> printedDir) : printedDir_(std::move(printedDir)) {}

  void printReport(benchmark::State& run) {
    ReportWorkspace& workspace = workspaceFor(run);
    try {
      for (auto _ : run) {
        run.PauseTiming();
        workspace.removePrinted();
        run.ResumeTiming();
        workspace.printReport();
      }
    } catch (const std::exception& failure) {
      run.SkipWithError(failure.what());
      return;
    }
    printed_[workspace.flightCount()] = true;
    run.SetBytesProcessed(
        static_cast<std::int64_t>(run.iterations() * fs::file_size(workspace.printedFile())));
    keepPrinted(workspace);
  }

  // The same report to pdf:DIR: its pages set as a PDF file.
  void printPdf(benchmark::State& run) {
    ReportWorkspace& workspace = workspaceFor(run);
    try {
      for (auto _ : run) {
        run.PauseTiming();
        workspace.removePrinted();
        run.ResumeTiming();
        workspace.printReport(true);
      }
    } catch (const std::exception& failure) {
      run.SkipWithError(failure.what());
      return;
    }
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * workspace.pdfBytes()));
  }

  void writeFloor(benchmark::State& run) {
    ReportWorkspace& workspace = workspaceFor(run);
    try {
      if (!printed_[workspace.flightCount()]) workspace.printReport();
      const std::string bytes = workspace.printedBytes();
      const fs::path floorFile = workspace.printedFile().replace_filename("floor.prn");
      for (auto _ : run) {
        run.PauseTiming();
        fs::remove(floorFile);
        run.ResumeTiming();
        writeAtOnce(floorFile, bytes);
      }
      run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * bytes.size()));
    } catch (const std::exception& failure) {
      run.SkipWithError(failure.what());
    }
  }

 private:
  ReportWorkspace& workspaceFor(benchmark::State& run) { return workspaces_.of(run); }

  void keepPrinted(const ReportWorkspace& workspace) const {
    if (!printedDir_) return;
    fs::create_directories(*printedDir_);
    fs::copy_file(workspace.printedFile(),
                  *printedDir_ / ("report-" + std::to_string(workspace.flightCount()) + ".prn"),
                  fs::copy_options::overwrite_existing);
  }

  std::optional<fs::path> printedDir_;
  SizedWorkspaces<ReportWorkspace> workspaces_{"flights"};
  std::map<int, bool> printed_;
};

void registerBenchmarks(ReportBench& bench) {
  for (auto [name, body] : {std::pair{"report", &ReportBench::printReport},
                            {"floor", &ReportBench::writeFloor},
                            {"pdf", &ReportBench::printPdf}}) {
    benchmark::RegisterBenchmark(name, [&bench, body = body](benchmark::State& run) { (bench.*body)(run); })
        ->Arg(10000)
        ->Arg(50000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        // Each figure is the median of five runs: a report of 100 000 flights
        // is timed in one iteration, and one run slowed by the shared disk
        // must not stand for it.
        ->Repetitions(5);
  }
}

// Takes --printed-dir=DIR out of the arguments.
std::optional<fs::path> takePrintedDir(int& argc, char** argv) {
  std::optional<fs::path> dir;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kPrintedDirOption, std::strlen(kPrintedDirOption)) == 0) {
      dir = argv[i] + std::strlen(kPrintedDirOption);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return dir;
}

}  // namespace
}  // namespace bench

// report_bench [--printed-dir=DIR] [Google Benchmark options]: with DIR, the
// report of each flight count is kept there as report-N.prn.
int main(int argc, char** argv) {
  bench::ReportBench reports(bench::takePrintedDir(argc, argv));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::registerBenchmarks(reports);
  bench::RatioTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
