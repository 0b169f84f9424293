#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench/flood_bench.h"
#include "bench/flood_table.h"

namespace bench {
namespace {

constexpr const char* kMegabytesOption = "--flood-megabytes=";
constexpr std::size_t kDefaultMegabytes = 20;

using Receive = FloodResult (FloodBench::*)() const;

void receiveFlood(benchmark::State& run, const FloodBench& bench, Receive receive) {
  FloodResult result;
  try {
    for (auto _ : run) {
      result = (bench.*receive)();
      run.SetIterationTime(result.seconds);
    }
  } catch (const std::runtime_error& failure) {
    run.SkipWithError(failure.what());
  }
  run.counters["flood_bytes"] = static_cast<double>(bench.bytes());
  run.counters["exact"] = result.exact ? 1 : 0;
  if (result.idleCpuSeconds) run.counters["idle_cpu"] = *result.idleCpuSeconds;
  if (result.floodCpuSeconds) run.counters["flood_cpu"] = *result.floodCpuSeconds;
  if (result.screenShown) run.counters["screen"] = *result.screenShown ? 1 : 0;
}

void registerBenchmarks(const FloodBench& bench) {
  for (auto [name, receive] : {std::pair{"flood/avduat", &FloodBench::receiveWithDuat},
                               {"flood/avduat_modem", &FloodBench::receiveThroughTheModem},
                               {"flood/avduat_program", &FloodBench::receiveFromAProgram},
                               {"flood/picocom", &FloodBench::receiveWithPicocom},
                               {"flood/raw_pair", &FloodBench::receiveOnThePair}}) {
    benchmark::RegisterBenchmark(
        name, [&bench, receive = receive](benchmark::State& run) { receiveFlood(run, bench, receive); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

// Takes --flood-megabytes=N out of the arguments.
std::size_t takeMegabytes(int& argc, char** argv) {
  std::size_t megabytes = kDefaultMegabytes;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kMegabytesOption, std::strlen(kMegabytesOption)) == 0) {
      megabytes = std::strtoul(argv[i] + std::strlen(kMegabytesOption), nullptr, 10);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return megabytes;
}

}  // namespace
}  // namespace bench

// duat_bench [--flood-megabytes=N] [Google Benchmark options]: the flood is N
// million bytes (20 unless told).
int main(int argc, char** argv) {
  const std::size_t megabytes = bench::takeMegabytes(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bench::FloodBench floods(megabytes * 1000 * 1000, DUAT_PROGRAM);
  bench::registerBenchmarks(floods);
  bench::FloodTable table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
