#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/demo_workspace.h"
#include "bench/flood_keys.h"
#include "bench/picocom_on_line.h"
#include "bench/ratio_table.h"
#include "bench/run_figures.h"
#include "bench/summary_rows.h"
#include "duat/tests/duat_terminal.h"
#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/tools_on_path.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using suite::testing::ProgramScreen;
using suite::testing::StartedProgram;
using suite::testing::waitUntil;

constexpr const char* kIdleSecondsOption = "--idle-seconds=";
constexpr const char* kRunsOption = "--startup-runs=";
constexpr int kDefaultIdleSeconds = 10;
constexpr int kDefaultRuns = 9;
// A screen is fully drawn once nothing more has come for this long.
constexpr int kQuietMs = 200;
constexpr auto kLimit = std::chrono::seconds(10);
// CPU time is counted in clock ticks; below half a hundredth it shows as 0.00.
constexpr double kIdleGoalSeconds = 0.005;
// A start's goal: at most the C++ floor and this much of tput clear more,
// and at most this many times dialog's.
constexpr double kStartOverCxxFloor = 0.6;
constexpr double kStartOverDialog = 1.5;

struct Options {
  int idleSeconds = kDefaultIdleSeconds;
  int runs = kDefaultRuns;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void waitQuiet(ProgramScreen& screen, const std::string& name) {
  if (!screen.waitQuiet(kQuietMs, kLimit)) throw std::runtime_error(name + " never stops drawing");
}

// One idle process: its name, its id, and whether it is the peer or the floor.
struct Idler {
  std::string name;
  int pid = 0;
  double cpuSeconds = 0;
};

// The programs waiting for a key, avduat's terminal with nothing arriving,
// picocom on the same kind of line and sleep, all idle over the same seconds.
void measureIdle(const SuitePrograms& programs, int seconds) {
  const DemoWorkspace demo;
  std::vector<std::unique_ptr<ProgramScreen>> screens;
  std::vector<std::unique_ptr<StartedProgram>> started;
  std::vector<Idler> idlers;
  for (const FirstScreen& first : DemoWorkspace::firstScreens(programs)) {
    screens.push_back(std::make_unique<ProgramScreen>(true));
    ProgramScreen& screen = *screens.back();
    started.push_back(std::make_unique<StartedProgram>(
        first.program, first.arguments, suite::testing::programEnvironment(), demo.directory(), screen));
    if (!waitUntil([&] { return screen.rowHolds(first.row, first.shown); }, kLimit))
      throw std::runtime_error(first.name + " did not show its first screen:\n" + screen.shown());
    idlers.push_back(
        {first.name + " " + (first.name == "avduat" ? "dial screen" : "key wait"), started.back()->pid()});
  }
  suite::testing::DuatTerminal duat(programs.avduat, manualEntrySettings());
  idlers.push_back({"avduat terminal", duat.program().pid()});
  suite::host::PseudoTerminal peerLine;
  ProgramScreen peerScreen(false);
  const PicocomOnLine picocom(peerLine, peerScreen);
  ProgramScreen sleepScreen(false);
  StartedProgram sleeper(suite::testing::requiredTool("sleep"), {"sleep", "3600"},
                         suite::testing::programEnvironment(), demo.directory(), sleepScreen);
  for (auto& screen : screens) waitQuiet(*screen, "a program");
  waitQuiet(duat.screen(), "avduat");

  std::vector<double> before;
  for (const Idler& idler : idlers) before.push_back(suite::host::cpuSeconds(idler.pid));
  const double peerBefore = suite::host::cpuSeconds(picocom.pid());
  const double sleepBefore = suite::host::cpuSeconds(sleeper.pid());
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double peer = suite::host::cpuSeconds(picocom.pid()) - peerBefore;
  const double floor = suite::host::cpuSeconds(sleeper.pid()) - sleepBefore;
  for (std::size_t k = 0; k < idlers.size(); ++k)
    idlers[k].cpuSeconds = suite::host::cpuSeconds(idlers[k].pid) - before[k];
  for (auto& program : started) {
    if (program->ended()) throw std::runtime_error("a program ended while idle");
  }

  std::printf("\nCPU used while idle over %d s (goal: 0.00 s each)\n", seconds);
  std::printf("%-24s %10s %12s %10s %8s\n", "program", "cpu s", "picocom s", "sleep s", "goal");
  std::vector<SummaryRow> rows;
  for (const Idler& idler : idlers) {
    const bool holds = idler.cpuSeconds < kIdleGoalSeconds;
    std::printf("%-24s %10.2f %12.2f %10.2f %8s\n", idler.name.c_str(), idler.cpuSeconds, peer, floor,
                holds ? "holds" : "FAILS");
    rows.push_back({"idle " + std::to_string(seconds) + " s: " + idler.name,
                    formatted("%.2f s CPU", idler.cpuSeconds),
                    "picocom " + formatted("%.2f s", peer) + ", sleep " + formatted("%.2f s", floor),
                    peer > 0 ? idler.cpuSeconds / peer : 0, "0.00 s", holds});
  }
  addSummaryRows(rows);
}

// How long a start took: to the first byte drawn and to the last byte of
// the first screen.
struct StartTimes {
  double firstByteMs = 0;
  double drawnMs = 0;
};

// From the spawn until the first screen is fully drawn: the last byte of the
// drawing once the screen's text is there and nothing more comes.
StartTimes firstScreenTimes(const FirstScreen& first, const fs::path& directory) {
  ProgramScreen screen(true);
  const Clock::time_point spawned = Clock::now();
  const StartedProgram program(first.program, first.arguments, suite::testing::programEnvironment(),
                               directory, screen);
  if (!waitUntil([&] { return screen.rowHolds(first.row, first.shown); }, kLimit))
    throw std::runtime_error(first.name + " did not show its first screen:\n" + screen.shown());
  waitQuiet(screen, first.name);
  return {millisecondsBetween(spawned, screen.firstDrawn()),
          millisecondsBetween(spawned, screen.lastDrawn())};
}

// From the spawn of tput clear to its bytes drawn and its end, whichever
// comes last.
double clearMs(const fs::path& program, const std::vector<std::string>& arguments,
               const fs::path& directory) {
  ProgramScreen screen(true);
  const Clock::time_point spawned = Clock::now();
  StartedProgram started(program, arguments, suite::testing::programEnvironment(), directory, screen);
  const Clock::time_point deadline = spawned + kLimit;
  while (!started.ended()) {
    if (Clock::now() > deadline) throw std::runtime_error(arguments[0] + " did not end");
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  const Clock::time_point ended = Clock::now();
  waitQuiet(screen, arguments[0]);
  if (screen.bytesDrawn() == 0 || started.status() != 0)
    throw std::runtime_error(arguments[0] + " drew nothing");
  return millisecondsBetween(spawned, std::max(ended, screen.lastDrawn()));
}

// The second floor: a bare full-screen C++ program, linked and setting up
// the terminal as the programs do, that draws one screen and waits for a key.
// What it takes over tput clear is the cost of the shared C++ runtime and of
// the terminal library's screens, which every program pays.
FirstScreen bareScreen() {
  return {"bare screen",
          BARE_SCREEN_PROGRAM,
          {"bare_screen", "B A R E   S C R E E N"},
          1,
          U"B A R E   S C R E E N"};
}

// The peer: dialog, a C ncurses program, drawing a message box, started and
// timed as the programs are.
FirstScreen dialogMessageBox() {
  return {"dialog",
          suite::testing::requiredTool("dialog"),
          {"dialog", "--msgbox", "D I A L O G", "5", "30"},
          11,
          U"D I A L O G"};
}

// One row of the start table: the median, least and most of times, the
// first byte's median as text, the ratios to tput clear and to dialog, and
// the goal.
void printStartRow(const std::string& name, const std::vector<double>& times, const std::string& firstByte,
                   double floor, double dialog, const char* goal) {
  const double ms = median(times);
  std::printf("%-12s %10.2f %10.2f %10.2f %14s %14.2f %10.2f %10.2f %8s\n", name.c_str(), ms,
              *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
              firstByte.c_str(), floor, ms / floor, ms / dialog, goal);
}

// Each program's start to its first screen against tput clear and dialog,
// in rounds so that the machine's load falls alike on all of them. The peer
// dialog and the two floors go in the same rounds as the last rows: the bare
// screen, and tput clear as a C++ program linked as the programs are
// (started and timed as tput is). A program's goal is both: at most the C++
// floor and 0.6 times tput clear, and at most 1.5 times dialog.
void measureStart(const SuitePrograms& programs, int runs) {
  const DemoWorkspace demo;
  const fs::path tput = suite::testing::requiredTool("tput");
  std::vector<FirstScreen> firsts = DemoWorkspace::firstScreens(programs);
  const std::size_t suitePrograms = firsts.size();
  firsts.push_back(dialogMessageBox());
  firsts.push_back(bareScreen());
  std::vector<std::vector<double>> times(firsts.size());
  std::vector<std::vector<double>> firstBytes(firsts.size());
  std::vector<double> floors;
  std::vector<double> cxxClears;
  for (int run = 0; run < runs; ++run) {
    floors.push_back(clearMs(tput, {"tput", "clear"}, demo.directory()));
    cxxClears.push_back(clearMs(CXX_CLEAR_PROGRAM, {"cxx_clear"}, demo.directory()));
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      const StartTimes start = firstScreenTimes(firsts[k], demo.directory());
      times[k].push_back(start.drawnMs);
      firstBytes[k].push_back(start.firstByteMs);
    }
  }
  const double floor = median(floors);
  const double cxxFloor = median(cxxClears);
  const double dialog = median(times[suitePrograms]);
  const double limit = std::min(cxxFloor + kStartOverCxxFloor * floor, kStartOverDialog * dialog);
  std::printf(
      "\nStart to the first screen drawn, median of %d runs (goal: at most the C++ clear floor + %.1f x tput "
      "clear, and at most %.1f x dialog: %.2f ms)\n",
      runs, kStartOverCxxFloor, kStartOverDialog, limit);
  std::printf("%-12s %10s %10s %10s %14s %14s %10s %10s %8s\n", "program", "median ms", "min ms", "max ms",
              "first byte ms", "tput clear ms", "ratio", "dialog", "goal");
  std::vector<SummaryRow> rows;
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    const double ms = median(times[k]);
    const bool isProgram = k < suitePrograms;
    const bool holds = ms <= limit;
    printStartRow(firsts[k].name, times[k], formatted("%.2f", median(firstBytes[k])), floor, dialog,
                  !isProgram ? (k == suitePrograms ? "peer" : "floor")
                  : holds    ? "holds"
                             : "FAILS");
    if (!isProgram) continue;
    rows.push_back(
        {"start to first screen: " + firsts[k].name, formatted("%.2f ms", ms),
         "C++ clear " + formatted("%.2f ms", cxxFloor) + ", dialog " + formatted("%.2f ms", dialog),
         ms / floor, "<= C++ clear + 0.6 x tput clear, <= 1.5 x dialog", holds});
  }
  printStartRow("C++ clear", cxxClears, "-", floor, dialog, "floor");
  addSummaryRows(rows);
}

}  // namespace
}  // namespace bench

// program_bench [--idle-seconds=N] [--startup-runs=N]: the CPU the programs
// use while idle (over 10 s unless told) and their start to the first screen
// (the median of 9 runs unless told).
int main(int argc, char** argv) {
  bench::Options options;
  for (int k = 1; k < argc; ++k) {
    options.idleSeconds = bench::intOption(argv[k], bench::kIdleSecondsOption, options.idleSeconds);
    options.runs = bench::intOption(argv[k], bench::kRunsOption, options.runs);
  }
  const bench::SuitePrograms programs{AVPL_PROGRAM, AVLX_PROGRAM, AVDUAT_PROGRAM, AVRT_PROGRAM};
  try {
    if (options.idleSeconds > 0) bench::measureIdle(programs, options.idleSeconds);
    bench::measureStart(programs, options.runs);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "program_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
