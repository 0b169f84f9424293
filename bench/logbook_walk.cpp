/*
 * Drives avpl through its three logbook functions in one temporary directory and collects key
 * times, report time and peak memory. Each function is a LogbookRun of its own: it starts the
 * program, waits for the title, lets a script type keys, and ends at the data disk request. The
 * runs share the directory, so the log that the first one extends is what the second prints and
 * the third must leave alone. Between runs the data disk file is removed again, and the log or the
 * printed report is checked to prove that the script did its work.
 */
#include "bench/logbook_walk.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/floors.h"
#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace bench {
namespace {
namespace fs = std::filesystem;
using suite::testing::ProgramScreen;
using suite::testing::StartedProgram;

constexpr const char* kDataDiskFile = "avwrnd.dat";
constexpr const char* kPrinterFile = "report.prn";
constexpr int kReportLimitSeconds = 120;

// One run of avpl on a logbook function, from its first screen to the
// request for the data disk.
class LogbookRun {
 public:
  LogbookRun(const fs::path& avpl, const fs::path& directory, int function, const std::u32string& title)
      : directory_(directory),
        program_(avpl, {"avpl", "state" + std::to_string(function) + ".ini"},
                 suite::testing::programEnvironment({"AV_LPT1=" + (directory / kPrinterFile).string()}),
                 directory, screen_),
        walk_(screen_) {
    waitForText(screen_, 1, title);
    // Bytes still arriving from the first drawing would otherwise be counted in the answer to the
    // first key.
    screen_.waitQuiet(200, std::chrono::seconds(10));
  }

  KeyWalk& walk() { return walk_; }
  ProgramScreen& screen() { return screen_; }

  // Waits for the request for the data disk, reads the memory, then gives
  // the disk so that the logbook goes on to the menu.
  std::size_t endAtDataDisk(int limitSeconds = 10) {
    waitForText(screen_, 12, U"Insert Aviscribe disk #2", limitSeconds);
    // The reading is taken while the program still waits at the request, before Enter lets it go
    // on to the menu. Bytes become kilobytes here.
    const std::size_t peak = suite::host::peakMemoryBytes(program_.pid()) / 1024;
    // The temporary stream closes at the end of this statement, so the file exists before Enter is
    // typed.
    std::ofstream(directory_ / kDataDiskFile) << "";
    screen_.type(keys::kEnter);
    waitForText(screen_, 1, U"S U I T E   M E N U");
    return peak;
  }

 private:
  fs::path directory_;
  // Members are built in this order: the screen must exist before the program that draws on it and
  // the walk that refers to it, and it is destroyed after both.
  ProgramScreen screen_;
  StartedProgram program_;
  KeyWalk walk_;
};

std::uintmax_t logBytes(const fs::path& directory) { return fs::file_size(directory / "pllog.dat"); }

// Every key here changes the screen (a refused one rings the bell), so that
// each has an answer to time.
void walkHoursGrid(KeyWalk& walk) {
  const std::string grid = "hours grid";
  walk.press(grid, "Tab", keys::kTab);
  walk.typeText(grid, "12");
  walk.press(grid, "Enter", keys::kEnter);
  walk.press(grid, "Right", keys::kRight);
  walk.press(grid, "Left", keys::kLeft);
  walk.typeText(grid, ".5");
  walk.press(grid, "Enter", keys::kEnter);
  walk.press(grid, "Enter", keys::kEnter);
  walk.typeText(grid, "2");
  walk.press(grid, "Enter", keys::kEnter);
  walk.press(grid, "Right", keys::kRight);
  walk.press(grid, "Right", keys::kRight);
  walk.press(grid, "Left", keys::kLeft);
}

void logFlight(KeyWalk& walk) {
  // A key is filed under the screen it is typed on, so L counts for the hours grid although its
  // answer is the aircraft question.
  walk.press("hours grid", "L", "l");
  walk.typeText("aircraft question", "1");
  walk.press("aircraft question", "Enter", keys::kEnter);
  walk.typeText("flight date", "122489");
  walk.press("flight date", "Y", "y");
  walk.typeText("remarks", "KDEN-KCOS");
  walk.press("remarks", "Enter", keys::kEnter);
}

void walkPrintSelection(KeyWalk& walk) {
  const std::string selection = "print selection";
  for (int k = 0; k < 8; ++k) walk.press(selection, "Down", keys::kDown);
  walk.press(selection, "Up", keys::kUp);
  walk.press(selection, "Tab", keys::kTab);
  // The walk stops at the report kind question; its answer is left to the caller, which starts the
  // report clock just before typing it.
  walk.press(selection, "P", "p");
}

}  // namespace

LogbookWalk walkLogbook(const fs::path& avpl, const LogbookSize& size) {
  suite::testing::TempDirectory directory;
  const fs::path& dir = directory.path();
  writeLogbook(dir, size);
  // The file names must match the ones LogbookRun passes to avpl: state1.ini to state3.ini.
  for (int function = 1; function <= 3; ++function)
    std::ofstream(dir / ("state" + std::to_string(function) + ".ini"))
        << logbookStateText(function, size.widest);
  LogbookWalk result;

  // The size before the first run is the yardstick: a logged flight must make the file longer.
  const std::uintmax_t before = logBytes(dir);
  {
    LogbookRun run(avpl, dir, 1, U"P I L O T   L O G B O O K");
    walkHoursGrid(run.walk());
    logFlight(run.walk());
    run.walk().press("hours grid", "Esc", keys::kEsc);
    result.peakKilobytes.push_back(run.endAtDataDisk());
    result.keys = run.walk().times();
  }
  if (logBytes(dir) <= before) throw std::runtime_error("the flight was not logged");
  // With the file left in place, the next run would not start without its data disk as this one
  // did.
  fs::remove(dir / kDataDiskFile);
  {
    LogbookRun run(avpl, dir, 2, U"P R I N T   P I L O T   L O G B O O K");
    walkPrintSelection(run.walk());
    // The clock starts before press, because press itself waits for the answer and the quiet after
    // it.
    const auto typed = std::chrono::steady_clock::now();
    run.walk().press("report kind", "A", "a");
    // press returns at the first quiet spell, which may come before the report is done, so the end
    // is recognised by the disk request, with a far longer limit.
    waitForText(run.screen(), 12, U"Insert Aviscribe disk #2", kReportLimitSeconds);
    run.screen().waitQuiet(kAnswerQuietMs, std::chrono::seconds(10));
    // Counting to the last byte drawn leaves out the quiet wait: if that byte comes 800 ms after
    // the key, the result is 800, though the wait ends some 50 ms later.
    result.reportMs = std::chrono::duration<double, std::milli>(run.screen().lastDrawn() - typed).count();
    result.peakKilobytes.push_back(run.endAtDataDisk());
    result.keys.insert(result.keys.end(), run.walk().times().begin(), run.walk().times().end());
  }
  if (fileBytes(dir / kPrinterFile).find("TOTALS") == std::string::npos)
    throw std::runtime_error("the report was not printed whole");
  fs::remove(dir / kDataDiskFile);
  const std::uintmax_t logged = logBytes(dir);
  {
    LogbookRun run(avpl, dir, 3, U"R E S E T   L O G B O O K   H O U R S");
    run.walk().typeText("reset question", "NO");
    run.walk().press("reset question", "Enter", keys::kEnter);
    result.peakKilobytes.push_back(run.endAtDataDisk());
    result.keys.insert(result.keys.end(), run.walk().times().begin(), run.walk().times().end());
  }
  // The check compares sizes, with the one taken after the print run as reference.
  if (logBytes(dir) != logged) throw std::runtime_error("the reset answered NO changed the log");
  result.logBytes = logged;
  return result;
}

}  // namespace bench
