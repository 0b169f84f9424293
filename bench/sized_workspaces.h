#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace bench {

// The workspaces of a benchmark, one for each size a run takes as its
// argument, each made on first use and kept for the runs after it. The run
// names its size in the counter sizeCounter.
template <typename Workspace>
class SizedWorkspaces {
 public:
  explicit SizedWorkspaces(std::string sizeCounter) : sizeCounter_(std::move(sizeCounter)) {}

  Workspace& of(benchmark::State& run) {
    const int size = static_cast<int>(run.range(0));
    run.counters[sizeCounter_] = size;
    std::unique_ptr<Workspace>& workspace = workspaces_[size];
    if (!workspace) workspace = std::make_unique<Workspace>(size);
    return *workspace;
  }

 private:
  std::string sizeCounter_;
  std::map<int, std::unique_ptr<Workspace>> workspaces_;
};

// Registers each figure (a family name and the member of bench that runs
// it) at every size, timed by hand in milliseconds; a run that throws (a
// workspace that could not be made, a run that went astray) is skipped with
// its error.
template <typename Bench>
void registerSizedFigures(
    Bench& bench, std::initializer_list<std::pair<const char*, void (Bench::*)(benchmark::State&)>> figures,
    std::initializer_list<int> sizes) {
  for (const auto& [family, body] : figures) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark(family, [&bench, body = body](benchmark::State& run) {
          try {
            (bench.*body)(run);
          } catch (const std::exception& failure) {
            run.SkipWithError(failure.what());
          }
        });
    for (const int size : sizes) registered->Arg(size);
    registered->Unit(benchmark::kMillisecond)->UseManualTime();
  }
}

// The main of a benchmark of sized figures: takes Google Benchmark's
// options, registers the figures and runs them, reporting to table. 1 for
// an option it does not know.
template <typename Register>
int runSizedBenchmarks(int argc, char** argv, Register registerFigures, benchmark::BenchmarkReporter& table) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerFigures();
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
