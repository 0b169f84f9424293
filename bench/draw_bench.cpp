#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/full_libraries.h"
#include "bench/logbook_files.h"
#include "bench/run_figures.h"
#include "bench/summary_rows.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"

// draw_bench: the bytes avpl and avlx draw on an xterm-256color screen of
// 80 x 25 for each key where figures are typed (the logbook's hours grid and
// print selection, the export's selection screen), against a full redraw of
// the same screen. Bytes, not time: the figures are the same in every run.
namespace bench {
namespace {
namespace fs = std::filesystem;
using suite::testing::ProgramScreen;
using suite::testing::StartedProgram;

constexpr int kExportAirports = 2999;
constexpr int kQuietMs = 150;
constexpr auto kLimit = std::chrono::seconds(10);
// The goal for the median of the typed digits of a screen.
constexpr double kDigitGoalBytes = 64;

// Keys as xterm sends them with the keypad in application mode.
constexpr const char* kUp = "\x1bOA";
constexpr const char* kDown = "\x1bOB";
constexpr const char* kRight = "\x1bOC";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kEnter = "\r";

enum class KeyKind { walk, digit, backspace, nextField, enter };

const char* nameOf(KeyKind kind) {
  switch (kind) {
    case KeyKind::digit: return "digit";
    case KeyKind::backspace: return "Backspace";
    case KeyKind::nextField: return "next field";
    case KeyKind::enter: return "Enter (takes it)";
    case KeyKind::walk: break;
  }
  return "walk";
}

// One key of a run: its kind (a walk key takes the run to the next place and
// is not counted) and, where given, a row that holds text once it is done.
struct Step {
  std::string keys;
  KeyKind kind;
  int row = 0;
  std::u32string shows{};
};

// The keys of a run, added in the order they are typed.
class Steps {
 public:
  Steps& digits(std::string_view figure) {
    for (const char digit : figure) steps_.push_back({std::string(1, digit), KeyKind::digit});
    return *this;
  }
  Steps& key(const char* keys, KeyKind kind, int row = 0, std::u32string shows = {}) {
    steps_.push_back({keys, kind, row, std::move(shows)});
    return *this;
  }
  std::vector<Step> typed() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

// A screen of a program and the keys typed on it.
struct ScreenRun {
  std::string name;
  fs::path program;
  std::vector<std::string> arguments;
  int titleRow;
  std::u32string title;
  std::vector<Step> steps;
};

struct Measured {
  std::size_t fullRedraw = 0;
  std::map<KeyKind, std::vector<std::size_t>> bytes;
};

// SEL 15: DAY 1 (NIGHT 14), VFR 12, PIC 15, then across to DAY again for 3.
ScreenRun hoursGrid() {
  Steps steps;
  steps.digits("12")
      .key(kBackspace, KeyKind::backspace)
      .digits("5")
      .key(kEnter, KeyKind::enter, 21, U"   15.0");
  steps.digits("10").key(kBackspace, KeyKind::backspace).key(kEnter, KeyKind::enter);
  steps.digits("12").key(kEnter, KeyKind::enter).digits("15").key(kEnter, KeyKind::enter);
  for (int field = 0; field < 3; ++field) steps.key(kRight, KeyKind::nextField);
  steps.digits("3").key(kEnter, KeyKind::enter, 21,
                        U"    3.0    12.0\u2502   12.0     3.0\u2502   15.0     0.0");
  return {"hours grid (avpl)",          AVPL_PROGRAM, {"avpl", "state.txt"}, 1,
          U"P I L O T   L O G B O O K", steps.typed()};
}

// Aircraft 2 by its number, then back up to the start date for 03-15-89.
ScreenRun printSelection() {
  Steps steps;
  steps.key(kDown, KeyKind::nextField).key(kDown, KeyKind::nextField);
  steps.key("c", KeyKind::walk, 22, U"Enter index number of aircraft for this selection:");
  steps.digits("1").key(kBackspace, KeyKind::backspace).digits("2");
  steps.key(kEnter, KeyKind::walk, 12, U"N55PA PIPER SENECA");
  for (int criterion = 0; criterion < 3; ++criterion) steps.key(kUp, KeyKind::nextField);
  steps.key("c", KeyKind::walk, 19, U"Enter date to start selection.");
  steps.digits("031")
      .key(kBackspace, KeyKind::backspace)
      .digits("1589")
      .key("y", KeyKind::walk, 10, U"03-15-89");
  return {"print selection (avpl)",
          AVPL_PROGRAM,
          {"avpl", "state.txt"},
          1,
          U"P R I N T   P I L O T   L O G B O O K",
          steps.typed()};
}

// Latitude 37 to 41, longitude 102 to 109.
ScreenRun exportSelection() {
  Steps steps;
  for (int field = 0; field < 4; ++field) steps.key(kDown, KeyKind::nextField);
  steps.digits("39")
      .key(kBackspace, KeyKind::backspace)
      .digits("7")
      .key(kDown, KeyKind::nextField, 13, U"37  ");
  steps.digits("41").key(kEnter, KeyKind::enter, 14, U"41  ");
  steps.digits("102").key(kDown, KeyKind::nextField, 15, U"102 ");
  steps.digits("109").key(kEnter, KeyKind::enter, 16, U"109 ");
  return {"export selection (avlx)", AVLX_PROGRAM, {"avlx"}, 1, U"Aviscribe Library eXport", steps.typed()};
}

// Starts the program in directory, waits for its screen, takes the full
// redraw and then the bytes of each key.
Measured measure(const ScreenRun& run, const fs::path& directory) {
  ProgramScreen screen;
  StartedProgram program(run.program, run.arguments, suite::testing::programEnvironment(), directory, screen);
  const auto fail = [&](const std::string& what) {
    return std::runtime_error(run.name + ": " + what + "\n" + screen.shown());
  };
  if (!suite::testing::waitUntil([&] { return screen.rowHolds(run.titleRow, run.title); }, kLimit) ||
      !screen.waitQuiet(kQuietMs * 2, kLimit))
    throw fail("the screen did not come");
  Measured measured;
  const std::optional<std::size_t> redraw = screen.fullRedrawBytes(kQuietMs, kLimit);
  if (!redraw) throw fail("no full redraw");
  measured.fullRedraw = *redraw;
  for (const Step& step : run.steps) {
    const auto answer = screen.answerTo(step.keys, kQuietMs, kLimit);
    if (!answer) throw fail("nothing drawn for a key");
    if (step.row > 0 && !screen.rowHolds(step.row, step.shows))
      throw fail("row " + std::to_string(step.row) + " does not show what the keys typed");
    if (step.kind != KeyKind::walk) measured.bytes[step.kind].push_back(answer->bytes);
  }
  if (!screen.notUnderstood().empty()) throw fail("the screen could not be followed");
  return measured;
}

Measured measureLogbook(const ScreenRun& run, int function) {
  suite::testing::TempDirectory directory;
  writeLogbook(directory.path(), {});
  std::ofstream(directory.path() / "state.txt", std::ios::binary) << logbookStateText(function);
  return measure(run, directory.path());
}

Measured measureExport(const ScreenRun& run) {
  suite::testing::TempDirectory directory;
  buildScaledLibraries(directory.path(), kExportAirports);
  return measure(run, directory.path());
}

std::string bytesText(std::size_t bytes) { return std::to_string(bytes) + " bytes"; }

// Prints the rows of one screen and gives its summary row (the typed digit).
SummaryRow printRows(const std::string& name, const Measured& measured) {
  SummaryRow summary;
  for (const auto& [kind, bytes] : measured.bytes) {
    const double middle = median(std::vector<double>(bytes.begin(), bytes.end()));
    const std::size_t most = *std::max_element(bytes.begin(), bytes.end());
    const double ratio = middle / static_cast<double>(measured.fullRedraw);
    const bool goal = kind == KeyKind::digit;
    const bool holds = middle <= kDigitGoalBytes;
    std::printf("%-24s %-17s %4zu %7.1f %5zu %12zu %8.3f  %-6s %s\n", name.c_str(), nameOf(kind),
                bytes.size(), middle, most, measured.fullRedraw, ratio, goal ? "<= 64" : "-",
                goal ? (holds ? "holds" : "FAILS") : "");
    if (goal) {
      char measuredText[64];
      std::snprintf(measuredText, sizeof measuredText, "median %.1f bytes (max %zu)", middle, most);
      summary = {"bytes drawn per typed digit, " + name,
                 measuredText,
                 "full redraw " + bytesText(measured.fullRedraw),
                 ratio,
                 "median <= 64 bytes",
                 holds};
    }
  }
  return summary;
}

}  // namespace
}  // namespace bench

// draw_bench: no arguments. Prints one table; adds a summary row a screen.
int main() {
  using bench::Measured;
  try {
    const bench::ScreenRun grid = bench::hoursGrid();
    const bench::ScreenRun print = bench::printSelection();
    const bench::ScreenRun exportSelection = bench::exportSelection();
    const std::vector<std::pair<std::string, Measured>> screens{
        {grid.name, bench::measureLogbook(grid, 1)},
        {print.name, bench::measureLogbook(print, 2)},
        {exportSelection.name, bench::measureExport(exportSelection)}};
    std::printf("Bytes drawn per key on %s, 80 x 25; median and max over the keys of each kind\n",
                suite::testing::ProgramScreen::kTerminalType);
    std::printf("%-24s %-17s %4s %7s %5s %12s %8s  %-6s %s\n", "screen", "key", "keys", "median", "max",
                "full redraw", "med/full", "goal", "result");
    std::vector<bench::SummaryRow> summary;
    for (const auto& [name, measured] : screens) summary.push_back(bench::printRows(name, measured));
    bench::addSummaryRows(summary);
  } catch (const std::runtime_error& failure) {
    std::cerr << "draw_bench: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
