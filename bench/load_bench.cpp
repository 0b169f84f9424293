#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "bench/export_walk.h"
#include "bench/flood_keys.h"
#include "bench/full_libraries.h"
#include "bench/key_walk.h"
#include "bench/logbook_walk.h"
#include "bench/picocom_on_line.h"
#include "bench/run_figures.h"
#include "bench/summary_rows.h"
#include "duat/tests/duat_terminal.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

constexpr double kKeyGoalMs = 100;
constexpr int kEchoKeys = 30;
constexpr int kFloodBytes = 1000 * 1000;
constexpr int kPeerFloodSeconds = 20;
// Ten million bytes a second: some forty thousand times what a modem line
// brings, and a minute of it stays within a few hundred megabytes of disk.
constexpr double kFloodRate = 10e6;
constexpr std::size_t kKilobytesPerMegabyte = 1024;
// What the large data may add to the peak memory of the demonstration data:
// the logbook holds the log read once (its bytes and its records, about
// three times its size); the export its three library indexes. A program
// that kept further copies would pass these.
constexpr std::size_t kLogSizesAllowed = 3;
constexpr std::size_t kExportAllowance = 8 * kKilobytesPerMegabyte;
// A terminal whose memory grew with what it received would grow by the
// megabytes of the flood; this much is the allocator settling.
constexpr std::size_t kFloodAllowance = kKilobytesPerMegabyte;

struct Options {
  int flights = 100000;
  int floodSeconds = 60;
  int pageTurns = 30;
};

std::string ms(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", value);
  return text;
}

std::string megabytes(std::size_t kilobytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(kilobytes) / kKilobytesPerMegabyte);
  return text;
}

std::size_t largest(const std::vector<std::size_t>& values) {
  std::size_t most = 0;
  for (const std::size_t value : values) most = std::max(most, value);
  return most;
}

// The keys of one walk by screen: how many, their median and the slowest.
void printKeys(const std::vector<KeyTime>& times) {
  std::map<std::string, std::vector<KeyTime>> byScreen;
  for (const KeyTime& time : times) byScreen[time.screen].push_back(time);
  std::printf("  %-22s %6s %11s %11s  %s\n", "screen", "keys", "median ms", "slowest ms", "slowest key");
  for (const auto& [screen, keys] : byScreen) {
    const KeyTime worst = slowest(keys);
    std::printf("  %-22s %6zu %11.1f %11.1f  %s\n", screen.c_str(), keys.size(), medianMs(keys), worst.ms,
                worst.key.c_str());
  }
}

// The summary row of a walk's keys against the echo of a bare pseudo-terminal.
SummaryRow keyRow(const std::string& figure, const std::vector<KeyTime>& times,
                  const std::vector<KeyTime>& echo) {
  const KeyTime worst = slowest(times);
  const KeyTime echoWorst = slowest(echo);
  return {figure + ": slowest key (" + worst.key + ", " + worst.screen + "), median " + ms(medianMs(times)),
          ms(worst.ms),
          "pty echo slowest " + ms(echoWorst.ms) + ", median " + ms(medianMs(echo)),
          echoWorst.ms > 0 ? worst.ms / echoWorst.ms : 0,
          "<= 100 ms",
          worst.ms <= kKeyGoalMs};
}

// Memory against the same program on the demonstration data: within the
// demonstration's peak and allowance.
SummaryRow memoryRow(const std::string& figure, std::size_t peak, std::size_t demoPeak, std::size_t allowance,
                     const std::string& allowanceText) {
  return {figure + ": peak memory (VmHWM)",
          megabytes(peak),
          "demo data " + megabytes(demoPeak),
          demoPeak > 0 ? static_cast<double>(peak) / static_cast<double>(demoPeak) : 0,
          "<= demo + " + allowanceText,
          peak <= demoPeak + allowance};
}

std::vector<SummaryRow> logbookLoad(const fs::path& avpl, const Options& options,
                                    const std::vector<KeyTime>& echo) {
  const LogbookWalk demo = walkLogbook(avpl, {});
  const LogbookWalk load = walkLogbook(avpl, {.flights = options.flights, .widest = true});
  const std::string figure = "avpl " + std::to_string(options.flights) + " flights";
  std::printf("\n%s, every figure at its widest: every key from typed to drawn and quiet\n", figure.c_str());
  printKeys(load.keys);
  std::printf("  report of every entry with totals: %.1f ms (demo data %.1f ms)\n", load.reportMs,
              demo.reportMs);
  std::printf("  peak memory (VmHWM) logbook screen / print / reset: %s / %s / %s (demo data %s / %s / %s)\n",
              megabytes(load.peakKilobytes[0]).c_str(), megabytes(load.peakKilobytes[1]).c_str(),
              megabytes(load.peakKilobytes[2]).c_str(), megabytes(demo.peakKilobytes[0]).c_str(),
              megabytes(demo.peakKilobytes[1]).c_str(), megabytes(demo.peakKilobytes[2]).c_str());
  const std::size_t allowance = kLogSizesAllowed * load.logBytes / 1024;
  return {keyRow(figure, load.keys, echo),
          memoryRow(figure, largest(load.peakKilobytes), largest(demo.peakKilobytes), allowance,
                    "3 x the log's " + megabytes(load.logBytes / 1024))};
}

std::vector<SummaryRow> exportLoad(const fs::path& avlx, const Options& options,
                                   const std::vector<KeyTime>& echo) {
  suite::testing::TempDirectory demoLibraries;
  buildDemoLibraries(demoLibraries.path());
  const ExportWalk demo = walkExport(avlx, demoLibraries.path(), options.pageTurns);
  suite::testing::TempDirectory fullLibraries;
  buildScaledLibraries(fullLibraries.path(), 2999, true);
  const ExportWalk load = walkExport(avlx, fullLibraries.path(), options.pageTurns);
  const std::string figure = "avlx full libraries";
  std::printf("\n%s (2999 airports, 499 user airports, 1499 VORs): every key from typed to drawn and quiet\n",
              figure.c_str());
  printKeys(load.keys);
  std::printf("  peak memory (VmHWM): %s (demo data %s)\n", megabytes(load.peakKilobytes).c_str(),
              megabytes(demo.peakKilobytes).c_str());
  return {keyRow(figure, load.keys, echo),
          memoryRow(figure, load.peakKilobytes, demo.peakKilobytes, kExportAllowance, "8 MB")};
}

double slowestMs(const std::vector<double>& times) {
  double most = 0;
  for (const double time : times) most = std::max(most, time);
  return most;
}

void printFlood(const char* name, const FloodKeys& flood, int seconds) {
  std::printf(
      "  %-8s %4d s %10.0f MB sent %6zu keys, slowest %7.1f ms, VmHWM %s at the start, %s at the end\n", name,
      seconds, static_cast<double>(flood.bytesSent) / 1e6, flood.keyMs.size(), slowestMs(flood.keyMs),
      megabytes(flood.startKilobytes).c_str(), megabytes(flood.endKilobytes).c_str());
}

std::vector<SummaryRow> floodLoad(const fs::path& avduat, const Options& options) {
  const std::string flood = suite::testing::pseudoRandomBytes(kFloodBytes);
  FloodKeys duatKeys;
  {
    suite::testing::DuatTerminal duat(avduat, manualEntrySettings());
    duatKeys = keysUnderFlood(duat.line(), duat.screen(), duat.program().pid(), flood, options.floodSeconds,
                              kFloodRate);
  }
  FloodKeys peerKeys;
  {
    suite::host::PseudoTerminal line;
    suite::testing::ProgramScreen screen(false);
    const PicocomOnLine picocom(line, screen);
    peerKeys = keysUnderFlood(line, screen, picocom.pid(), flood,
                              std::min(options.floodSeconds, kPeerFloodSeconds), kFloodRate);
  }
  std::printf(
      "\nA key typed in the terminal under a sustained flood (%.0f MB/s), until it is sent on the line\n",
      kFloodRate / 1e6);
  printFlood("avduat", duatKeys, options.floodSeconds);
  printFlood("picocom", peerKeys, std::min(options.floodSeconds, kPeerFloodSeconds));
  const double slowest = slowestMs(duatKeys.keyMs);
  const double peerSlowest = slowestMs(peerKeys.keyMs);
  return {{"avduat terminal under a flood of " + std::to_string(options.floodSeconds) +
               " s: slowest key to the line",
           ms(slowest), "picocom " + ms(peerSlowest), peerSlowest > 0 ? slowest / peerSlowest : 0,
           "<= 100 ms", slowest <= kKeyGoalMs},
          {"avduat terminal under the flood: peak memory at the end (" +
               std::to_string(duatKeys.bytesSent / 1000000) + " MB received)",
           megabytes(duatKeys.endKilobytes), "at the start " + megabytes(duatKeys.startKilobytes),
           duatKeys.startKilobytes > 0
               ? static_cast<double>(duatKeys.endKilobytes) / static_cast<double>(duatKeys.startKilobytes)
               : 0,
           "<= start + 1 MB", duatKeys.endKilobytes <= duatKeys.startKilobytes + kFloodAllowance}};
}

}  // namespace
}  // namespace bench

// load_bench [--flights=N] [--flood-seconds=N] [--page-turns=N]: the real
// programs on large data (a log of N flights, 100 000 unless told; the
// libraries at their capacities) and under a sustained flood (60 s unless
// told), every key timed against the echo of a bare pseudo-terminal and the
// peak memory against the demonstration data's.
int main(int argc, char** argv) {
  bench::Options options;
  for (int k = 1; k < argc; ++k) {
    options.flights = bench::intOption(argv[k], "--flights=", options.flights);
    options.floodSeconds = bench::intOption(argv[k], "--flood-seconds=", options.floodSeconds);
    options.pageTurns = bench::intOption(argv[k], "--page-turns=", options.pageTurns);
  }
  try {
    const std::vector<bench::KeyTime> echo = bench::echoFloor(bench::kEchoKeys);
    std::printf(
        "Floor: a key echoed by a bare pseudo-terminal (cooked mode), %d keys: median %.2f ms, slowest %.2f "
        "ms\n",
        bench::kEchoKeys, bench::medianMs(echo), bench::slowest(echo).ms);
    std::vector<bench::SummaryRow> rows = bench::logbookLoad(AVPL_PROGRAM, options, echo);
    for (bench::SummaryRow& row : bench::exportLoad(AVLX_PROGRAM, options, echo)) rows.push_back(row);
    for (bench::SummaryRow& row : bench::floodLoad(AVDUAT_PROGRAM, options)) rows.push_back(row);
    bench::addSummaryRows(rows);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "load_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
