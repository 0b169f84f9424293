#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logbook/model/profile.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/testing/test_platform.h"
#include "suite/testing/tmux_driver.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kState =
    "option.13=0\n"
    "option.20=0\n"
    "dataDrive=\n"
    "aircraft.1=N4321K CESSNA 172\n"
    "aircraft.2=N55PA PIPER SENECA\n"
    "suiteDate=12-25-89\n";

// The menu program starts the print function, P and A print the whole
// logbook into the file AV_LPT1 names, and the logbook hands back to the menu.
TEST(PrintEndToEnd, MenuPrintsTheLogbookIntoThePrinterFile) {
  if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
  TempDirectory dir;
  const std::vector<FlightRecord> flights = {
      testing::loggedFlight("06-01-89", 1, {.sel = 1.2F, .day = 1.2F, .vfr = 0.7F, .pic = 1.2F}, "KDEN-KCOS"),
      testing::loggedFlight("07-04-89", 2, {.mel = 2.5F, .day = 2.0F, .vfr = 2.5F, .pic = 0.0F},
                            "@KAPA-KASE"),
  };
  writeFile(dir.path() / "state.ini", kState);
  writeFile(dir.path() / "pl.dat", profileBytes(testing::sampleProfile()));
  writeFile(dir.path() / "pllog.dat", testing::flightLogBytes(flights));
  writeFile(dir.path() / "avwrnd.dat", "");
  const fs::path printerFile = dir.path() / "printed.prn";

  TmuxDriver tmux;
  ASSERT_TRUE(
      tmux.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(), {{"AV_LPT1", printerFile.string()}}));
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
  tmux.sendKeys({"2"});
  ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
  tmux.sendKeys({"P"});
  ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
  tmux.sendKeys({"A"});
  ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();

  testing::Printout printout(suite::StateFile::parse(kState).state().aircraftList);
  const std::string lines = printout.flights(flights);
  EXPECT_EQ(contents(printerFile), testing::kProbeLine + testing::sampleHeader() + lines + printout.end());
  EXPECT_NE(contents(dir.path() / "state.ini").find("option.20=2\n"), std::string::npos);

  tmux.sendKeys({"Q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

}  // namespace
}  // namespace logbook
