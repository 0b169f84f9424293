/*
 * Measures four stages of the library export at three library sizes, each beside a floor that does
 * only the bare reading, writing or rendering. Stage times come from ExportWorkspace, which runs
 * the program and times it between two marks, while floor times are taken here around the work
 * alone. Both use the workspace that workspaces_ gives for the run's size, and the table in main
 * sets each stage against its floor.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>

#include "bench/export_workspace.h"
#include "bench/floors.h"
#include "bench/ratio_table.h"
#include "bench/sized_workspaces.h"
#include "suite/screen/console.h"
#include "testing/doubles/virtual_terminal.h"

namespace bench {
namespace {
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

constexpr int kFullLibrary = 2999;
constexpr int kSizes[] = {1000, 2000, kFullLibrary};
constexpr double kGoalMs = 250;

double secondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// A console with every cell written, as a full listing page leaves it.
suite::Console fullScreen() {
  suite::Console console;
  for (int row = 1; row <= suite::Console::kRows; ++row) {
    std::string text;
    // The letters shift by one from row to row and column to column: row 1 begins with B, row 2
    // with C. No cell is left blank.
    for (int column = 0; column < suite::Console::kColumns; ++column)
      text += static_cast<char>('A' + (row + column) % 26);
    console.writeAt(row, 1, text);
  }
  return console;
}

// The stages and floors of the export at each library size.
class ExportBench {
 public:
  // The stages of the export, each timed by its run of the program.
  void startUp(benchmark::State& run) { timeStage(run, &ExportWorkspace::startUp); }
  void exportToDisk(benchmark::State& run) { timeStage(run, &ExportWorkspace::exportToDisk); }
  void printReport(benchmark::State& run) { timeStage(run, &ExportWorkspace::printReport); }
  void turnPages(benchmark::State& run) {
    // One measured time covers all the page turns, so their number goes with it: 142 for 1000
    // airports, 428 for 2999.
    run.counters["repeats"] = workspaceFor(run).pageTurns();
    timeStage(run, &ExportWorkspace::turnPages);
  }

  // The floors, measured on the same files.
  void readStartUpFiles(benchmark::State& run) {
    const std::vector<fs::path> files = workspaceFor(run).startUpFiles();
    // DoNotOptimize keeps the compiler from dropping a read whose result nobody uses.
    timeFloor(run, [&files] { benchmark::DoNotOptimize(readWhole(files)); });
  }
  void writeExportFile(benchmark::State& run) {
    ExportWorkspace& workspace = workspaceFor(run);
    writeFloor(run, workspace, workspace.exportFile(), &ExportWorkspace::exportToDisk);
  }
  void writePrintedFile(benchmark::State& run) {
    ExportWorkspace& workspace = workspaceFor(run);
    writeFloor(run, workspace, workspace.printedFile(), &ExportWorkspace::printReport);
  }
  void renderScreen(benchmark::State& run) {
    // As many renders as turnPages has page turns, so that the two times compare. The console and
    // the terminal are made before the clock starts and are not counted.
    const int renders = workspaceFor(run).pageTurns();
    run.counters["repeats"] = renders;
    const suite::Console console = fullScreen();
    suite::testing::VirtualTerminal terminal;
    timeFloor(run, [&] {
      for (int k = 0; k < renders; ++k) terminal.render(console);
    });
  }

 private:
  using Stage = double (ExportWorkspace::*)();

  ExportWorkspace& workspaceFor(benchmark::State& run) { return workspaces_.of(run); }

  void timeStage(benchmark::State& run, Stage stage) {
    ExportWorkspace& workspace = workspaceFor(run);
    // The stage returns its own seconds, so preparing the script and checking the output
    // afterwards stay out of the figure.
    for (auto _ : run) run.SetIterationTime((workspace.*stage)());
  }

  template <typename Work>
  void timeFloor(benchmark::State& run, Work work) {
    for (auto _ : run) {
      const Clock::time_point started = Clock::now();
      work();
      run.SetIterationTime(secondsSince(started));
    }
  }

  // Writing the bytes a stage wrote once, to a new file; the stage runs
  // first when its file is not there yet.
  void writeFloor(benchmark::State& run, ExportWorkspace& workspace, const fs::path& written, Stage stage) {
    // A benchmark filter can select the floor without its stage, and then the file has to be made
    // first. The time the stage returns is dropped.
    if (!fs::exists(written)) (workspace.*stage)();
    // Read before the timed loop, so that the floor holds no reading.
    const std::string bytes = fileBytes(written);
    const fs::path floorFile = workspace.directory() / "floor.dat";
    timeFloor(run, [&] {
      // Without the removal, later iterations would write over an existing file instead of making
      // a new one. It is part of the timed work; on the first pass a file that is not there is no
      // error.
      fs::remove(floorFile);
      writeAtOnce(floorFile, bytes);
    });
    // The total over all iterations, from which the library works out a rate: 3 iterations of
    // 50,000 bytes give 150,000.
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * bytes.size()));
  }

  SizedWorkspaces<ExportWorkspace> workspaces_{"airports"};
};

void registerBenchmarks(ExportBench& bench) {
  registerSizedFigures<ExportBench>(bench,
                                    {{"startup", &ExportBench::startUp},
                                     {"startup_floor", &ExportBench::readStartUpFiles},
                                     {"disk", &ExportBench::exportToDisk},
                                     {"disk_floor", &ExportBench::writeExportFile},
                                     {"pages", &ExportBench::turnPages},
                                     {"pages_floor", &ExportBench::renderScreen},
                                     {"printed", &ExportBench::printReport},
                                     {"printed_floor", &ExportBench::writePrintedFile}},
                                    {kSizes[0], kSizes[1], kSizes[2]});
}

}  // namespace
}  // namespace bench

// export_bench [Google Benchmark options]
int main(int argc, char** argv) {
  bench::ExportBench exports;
  // The first two names of each row are those given in registerBenchmarks, so a name changed there
  // has to be changed here too.
  bench::RatioTable table("airports", {{"startup", "startup_floor", "read files", bench::kGoalMs, true},
                                       {"disk", "disk_floor", "write once", bench::kGoalMs, true},
                                       {"pages", "pages_floor", "one render", bench::kGoalMs, false},
                                       {"printed", "printed_floor", "write once", bench::kGoalMs, true}});
  return bench::runSizedBenchmarks(
      argc, argv, [&] { bench::registerBenchmarks(exports); }, table);
}
