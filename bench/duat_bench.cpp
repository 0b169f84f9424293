/*
 * Runs floods of bytes and keys typed under a flood as Google Benchmark entries. main takes its
 * own option out of the arguments, builds the one FloodBench that every entry shares, registers
 * the entries and runs them with a FloodTable as the reporter. Each entry calls one FloodBench
 * method through a member pointer, takes its time from the result and passes the other figures on
 * as named counters. A std::runtime_error from a method marks only that entry as failed.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/flood_bench.h"
#include "bench/flood_table.h"

namespace bench {
namespace {

constexpr const char* kMegabytesOption = "--flood-megabytes=";
constexpr std::size_t kDefaultMegabytes = 20;

using Receive = FloodResult (FloodBench::*)() const;

// When receive throws, result keeps its defaults, and the counters below are still set from them.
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
  // These three are optional: a receiver that did not measure one leaves the counter out instead
  // of reporting 0.
  if (result.idleCpuSeconds) run.counters["idle_cpu"] = *result.idleCpuSeconds;
  if (result.floodCpuSeconds) run.counters["flood_cpu"] = *result.floodCpuSeconds;
  if (result.screenShown) run.counters["screen"] = *result.screenShown ? 1 : 0;
}

using TypeKeys = KeysResult (FloodBench::*)() const;

// The figure at share (0.5: the median) of the times, sorted.
double share(std::vector<double> times, double part) {
  // A failed run comes here with no times, and size() - 1 would wrap round on an empty list.
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  // Adding 0.5 rounds to the nearest index. Of 40 times, 0.5 gives index 20, 0.9 gives 35.6 and so
  // 35, and 1.0 gives 39, the largest.
  return times[static_cast<std::size_t>(part * static_cast<double>(times.size() - 1) + 0.5)];
}

void typeKeys(benchmark::State& run, const FloodBench& bench, TypeKeys type) {
  KeysResult result;
  try {
    for (auto _ : run) {
      result = (bench.*type)();
      // The time reported is the median key, not the length of the run; keyMs is in milliseconds
      // and the benchmark takes seconds.
      run.SetIterationTime(share(result.keyMs, 0.5) / 1000);
    }
  } catch (const std::runtime_error& failure) {
    run.SkipWithError(failure.what());
  }
  run.counters["keys"] = static_cast<double>(result.keyMs.size());
  run.counters["key_median_ms"] = share(result.keyMs, 0.5);
  run.counters["key_p90_ms"] = share(result.keyMs, 0.9);
  run.counters["key_max_ms"] = share(result.keyMs, 1.0);
  run.counters["flood_rate"] = result.megabytesPerSecond;
}

void registerBenchmarks(const FloodBench& bench) {
  for (auto [name, receive] : {std::pair{"flood/avduat", &FloodBench::receiveWithDuat},
                               {"flood/avduat_modem", &FloodBench::receiveThroughTheModem},
                               {"flood/avduat_program", &FloodBench::receiveFromAProgram},
                               {"flood/cat_on_pty", &FloodBench::receiveFromCatOnAPty},
                               {"flood/picocom", &FloodBench::receiveWithPicocom},
                               {"flood/raw_pair", &FloodBench::receiveOnThePair}}) {
    // The lambda holds bench by reference, so it must live until the benchmarks have run; receive
    // is copied, as the loop variable is gone by then.
    benchmark::RegisterBenchmark(
        name, [&bench, receive = receive](benchmark::State& run) { receiveFlood(run, bench, receive); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  for (auto [name, type] : {std::pair{"keys/avduat_modem", &FloodBench::keysThroughTheModem},
                            {"keys/avduat", &FloodBench::keysWithDuat},
                            {"keys/picocom", &FloodBench::keysWithPicocom}}) {
    benchmark::RegisterBenchmark(name,
                                 [&bench, type = type](benchmark::State& run) { typeKeys(run, bench, type); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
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
      // Kept arguments close the gap: with the option at index 1 and another argument at 2, that
      // one moves to 1 and argc becomes 2.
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
  // This comes first because the check for unrecognized arguments below would refuse the option.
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
