#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"

namespace {
namespace fs = std::filesystem;

const fs::path kLocaleBuilder = "/usr/bin/localedef";

// "pl.dat" with the totals SEL 212.4 and MEL 18.6, the pilot's name, and every
// other item empty or 0.
std::string profileWithTotals() {
  std::string bytes = "212.4,18.6,";
  for (int k = 0; k < 8; ++k) bytes += "0,";
  bytes += "ALEX MORGAN,";
  bytes += std::string(9 + 6, ',');
  for (int k = 0; k < 6; ++k) bytes += "0,";
  return bytes;
}

// A pilot whose locale writes numbers with a decimal comma: the logbook
// takes only the character handling from it, so the figures read from its
// files keep their decimals (a comma locale would read 212.4 as 212).
TEST(UserLocale, DecimalCommaLocaleLeavesTheLogbookFiguresAsStored) {
  suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avpl", kLocaleBuilder});
  suite::testing::TempDirectory dir;
  const fs::path locales = dir.path() / "locales";
  fs::create_directories(locales);
  suite::host::runCapturingOutput(
      kLocaleBuilder, {"localedef", "-i", "de_DE", "-f", "UTF-8", (locales / "de_DE.UTF-8").string()},
      {"PATH=/usr/bin:/bin"});
  ASSERT_TRUE(fs::exists(locales / "de_DE.UTF-8" / "LC_NUMERIC")) << "localedef could not build de_DE.UTF-8";
  std::ofstream(dir.path() / "pl.dat") << profileWithTotals();
  std::ofstream(dir.path() / "state.ini") << suite::testing::stateFileText({.logbookFunction = 1});

  suite::testing::ProgramScreen screen;
  suite::testing::StartedProgram avpl(
      SUITE_BIN_DIR "/avpl", {"avpl", "state.ini"},
      suite::testing::programEnvironment({"LOCPATH=" + locales.string(), "LC_ALL=de_DE.UTF-8"}), dir.path(),
      screen);
  ASSERT_TRUE(suite::testing::waitUntil([&] { return screen.rowHolds(1, U"P I L O T   L O G B O O K"); },
                                        std::chrono::seconds(10)))
      << screen.shown();
  EXPECT_TRUE(suite::testing::waitUntil([&] { return screen.rowHolds(20, U"   212.4    18.6"); },
                                        std::chrono::seconds(5)))
      << screen.shown();
}

}  // namespace
