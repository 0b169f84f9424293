/*
 * Runs the built export program under strace in a terminal and makes chosen fsync or rename calls
 * fail, to see which file is left when the disk refuses. A case builds the libraries afresh beside
 * an old avlx.dat, exports, and checks the message and the remaining file. It then exports again
 * in the same session, which must give the complete sorted file, and quits with status 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "suite/host/io/processes.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/fault_injection.h"

namespace libexport {
namespace {

using suite::testing::FaultCase;
using suite::testing::FaultedProgram;

const std::string kExport = SUITE_BIN_DIR "/avlx";
const std::string kBuilder = SUITE_BIN_DIR "/avlib";
const std::string kOldExport = "an old export\r\n";
// Any file outside this list and avlx.dat counts as left behind, so a new library file has to be
// added here or every case fails.
const std::vector<std::string> kLibraryFiles = {"avwn.dat",   "avwl.dat",   "avwrnd.dat", "avun.dat",
                                                "avul.dat",   "avurnd.dat", "avvn.dat",   "avvl.dat",
                                                "avvrnd.dat", "avst.dat",   "avil.dat",   "avin.dat"};

// Splits at LF only, so the CR of a line stays at its end. A final LF does not add an empty line.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class WriteFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { suite::testing::requireEndToEnd({kExport, kBuilder}, {suite::testing::kStrace}); }
};

// The export of the demo libraries with an old "avlx.dat", under strace
// with one fault; the fault comes once, so the next export meets none.
class ExportRun : public FaultedProgram {
 public:
  explicit ExportRun(const FaultCase& fault) : FaultedProgram(fault) {
    // The builder runs by itself, outside strace, so the planned fault cannot hit it.
    const suite::host::ProcessOutput built = suite::host::runCapturingOutput(
        kBuilder, {"avlib", SUITE_SOURCE_DIR "/data", files.dir().string()}, {});
    // An EXPECT, because the ASSERT macros return from the function and cannot stand in a
    // constructor.
    EXPECT_EQ(built.status, 0) << built.output;
    files.writeFile("avlx.dat", kOldExport);
  }
  ::testing::AssertionResult start() { return FaultedProgram::start(kExport, {}, "Alt-Xport"); }
  // The Colorado airports to disk, with Alt-X.
  ::testing::AssertionResult exportColorado() {
    // Each step waits for its text on the screen before the next keys are sent. Nothing is awaited
    // after the last keys, since what appears then depends on the fault and is left to the caller.
    if (auto shown = shows({"Right", "Down", "y"}, "Display      NO "); !shown) return shown;
    if (auto shown = shows({"Down", "C", "O"}, "MAKE ENTRY"); !shown) return shown;
    tmux.sendKeys({"Enter", "M-x"});
    return ::testing::AssertionSuccess();
  }
  std::vector<std::string> filesBesideTheExport() const {
    std::vector<std::string> kept = kLibraryFiles;
    kept.push_back("avlx.dat");
    return filesBeside(kept);
  }
  // The fourteen lines in the order they have.
  std::vector<std::string> exportedLines() const { return linesOf(files.readFile("avlx.dat")); }
};

TEST_F(WriteFaultsTest, AFailingCallOfTheExportKeepsTheOldFileOrTheUnsortedLinesAndTheNextExportWorks) {
  // The last text of a fault picks the calls that fail: "2" is the second rename and "2..3" the
  // second and third, the first being the one that makes avlx.$$$. The closing 2 of the last case
  // is the number of failing calls.
  const FaultCase faults[] = {
      {"the unsorted file's fsync",
       {"fsync", "EIO"},
       "/.avlx.$$$.",
       "AVLX.$$$ cannot be written: Input/output"},
      {"the unsorted file's rename", {suite::testing::kRenames, "EIO"}, "/avlx.$$$\"", "AVLX.$$$ cannot be"},
      // The sorted file cannot be made: the unsorted lines are kept as the export.
      {"the sorted file's rename",
       {suite::testing::kRenames, "EIO", "", "2"},
       "/avlx.dat\"",
       "AVLX.DAT is complete but unsorted"},
      // Nor can the unsorted one take its place: the old file stays.
      {"both renames to avlx.dat",
       {suite::testing::kRenames, "EIO", "", "2..3"},
       "/avlx.dat\"",
       "AVLX.DAT cannot be written: Input/output error",
       2},
  };
  for (const FaultCase& fault : faults) {
    SCOPED_TRACE(fault.what);
    ExportRun run(fault);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.exportColorado());
    ASSERT_TRUE(run.shows({}, fault.shown));
    EXPECT_TRUE(run.injectedAsPlanned());
    // The outcome is told apart by the message, so this text and the one in the table have to stay
    // identical.
    const bool keptUnsorted = std::string(fault.shown) == "AVLX.DAT is complete but unsorted";
    if (keptUnsorted) {
      EXPECT_TRUE(run.shows({}, "Task Completed"));
      EXPECT_TRUE(run.shows({}, "(Input/output error)"));
      ASSERT_TRUE(run.shows({}, "Alt-Xport"));
      std::vector<std::string> lines = run.exportedLines();
      EXPECT_EQ(lines.size(), 14U);
      // Sorted here only to find the first airport. The file itself may hold its fourteen lines in
      // any order.
      std::sort(lines.begin(), lines.end());
      EXPECT_EQ(lines.front().substr(0, 24), "ALAMOSA,CO,SAN LUIS VLY,");
    } else {
      EXPECT_EQ(run.files.readFile("avlx.dat"), kOldExport);
      // With two failing calls no key is sent, and the main screen has to come back by itself.
      if (fault.calls == 1) run.tmux.sendKeys({"x"});  // the key the error report waits for
      ASSERT_TRUE(run.shows({}, "Alt-Xport"));
    }
    // Neither avlx.$$$ nor a temporary file such as .avlx.$$$. may remain after the failure.
    EXPECT_EQ(run.filesBesideTheExport(), std::vector<std::string>{});

    // The choices made on the screen still stand, so Alt-X alone repeats the same export, now with
    // the fault used up.
    ASSERT_TRUE(run.shows({"M-x"}, "Task Completed"));
    ASSERT_TRUE(run.shows({}, "Alt-Xport"));
    const std::vector<std::string> lines = run.exportedLines();
    EXPECT_EQ(lines.size(), 14U);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(run.filesBesideTheExport(), std::vector<std::string>{});
    run.tmux.sendKeys({"M-q"});
    ASSERT_TRUE(run.tmux.waitForExit()) << run.tmux.screen();
    EXPECT_EQ(run.tmux.exitStatus(), 0);
  }
}

}  // namespace
}  // namespace libexport
