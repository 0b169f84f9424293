#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The console report of Google Benchmark, followed by the table of the DUAT
// flood: the rate at which avduat, picocom and the bare pseudo-terminal pair
// take the same flood, avduat's rate over picocom's against the goal of
// twice, and whether every capture held the flood byte for byte and avduat's
// screen showed its last lines; then the same flood through the built-in
// modem (family "flood/avduat_modem") against the pseudo-terminal, with the
// CPU avduat used online and idle (counter "idle_cpu") and during the flood
// ("flood_cpu"). Runs name the flood's size in the counter
// "flood_bytes", its checks in the counters "exact" and "screen" (1 or 0); the
// families are "flood/avduat", "flood/picocom" and "flood/raw_pair". With
// repetitions the table takes their median rate; the checks must hold in
// every run. Last the keys typed under the unpaced flood (families
// "keys/avduat_modem", "keys/avduat" and "keys/picocom", counters
// "key_median_ms", "key_p90_ms", "key_max_ms" and "flood_rate"): the key to
// the line through the built-in modem at most twice picocom's on the pair.
class FloodTable : public benchmark::ConsoleReporter {
 public:
  static constexpr double kFloodGoal = 2.0;
  // The built-in modem against the pseudo-terminal: at least as fast.
  static constexpr double kModemGoal = 1.0;
  // A key under the flood through the modem: at most twice picocom's time.
  static constexpr double kKeyGoal = 2.0;
  // A program of the phone book against modem:tcp: at least as fast.
  static constexpr double kProgramGoal = 1.0;

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // One receiver of the flood over every run of it.
  struct Flood {
    double megabytesPerSecond = 0;
    bool exact = true;
    bool screenShown = true;
    bool failed = false;
    double idleCpuSeconds = 0;   // the most of any run
    double floodCpuSeconds = 0;  // of the last run
  };

  // Keys typed under the unpaced flood, for one receiver.
  struct Keys {
    double medianMs = 0;
    double p90Ms = 0;
    double slowestMs = 0;
    double floodMegabytesPerSecond = 0;
    bool failed = false;
  };

  void takeFloodRun(const Run& run, bool median);
  void takeKeysRun(const Run& run);
  void printFloodTable(std::ostream& out) const;
  void printModemTable(std::ostream& out) const;
  void printKeysTable(std::ostream& out) const;
  // The flood from a program of the phone book (family
  // "flood/avduat_program") against modem:tcp, the pseudo-terminal and cat
  // on a bare pseudo-terminal ("flood/cat_on_pty"); flood_program.cpp.
  void printProgramTable(std::ostream& out) const;

  std::map<std::string, Flood> floods_;
  std::map<std::string, Keys> keys_;
};

}  // namespace bench
