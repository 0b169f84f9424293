#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Where the locale's character set is not UTF-8 (LANG=C, a serial console)
// or the terminal is a DEC VT, the screen carries no byte past ASCII: lines
// and boxes in the terminal's line-drawing set, shown here by the emulated
// screen as the lines they are, every other glyph as an ASCII stand-in
// (xterm's set has no arrows: ncurses draws its own > and <). A UTF-8 locale
// that is not installed still draws UTF-8.
TEST(UserLocale, WithoutUtf8TheScreenCarriesOnlyAsciiAndTheLineDrawingSet) {
  const fs::path keyShow = SUITE_BIN_DIR "/avkeys";
  suite::testing::requireEndToEnd({keyShow});
  const std::u32string unicode = U"Glyphs: │─┬┴☺⌂Θé→←";
  const std::u32string narrow = U"Glyphs: │─┬┴o^Oe><";
  const struct {
    std::vector<std::string> settings;
    std::u32string glyphs;
  } cases[] = {
      {{"LC_ALL=C"}, narrow},          {{"LANG=POSIX"}, narrow},
      {{"TERM=vt220"}, narrow},        {{"TERM=vt100", "LC_ALL=C"}, narrow},
      {{"LANG=xx_XX.UTF-8"}, unicode}, {{"LC_ALL=C.UTF-8"}, unicode},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.settings.front());
    suite::testing::TempDirectory dir;
    std::vector<std::string> environment;
    for (std::string& entry : suite::testing::programEnvironment(each.settings)) {
      const std::string name = entry.substr(0, entry.find('='));
      const bool setAgain =
          std::any_of(each.settings.begin(), each.settings.end(),
                      [&](const std::string& setting) { return setting.starts_with(name + "="); });
      if (!setAgain || std::find(each.settings.begin(), each.settings.end(), entry) != each.settings.end())
        environment.push_back(std::move(entry));
    }
    suite::testing::ProgramScreen screen;
    screen.keepBytes(true);
    suite::testing::StartedProgram program(keyShow, {"avkeys"}, environment, dir.path(), screen);
    EXPECT_TRUE(
        suite::testing::waitUntil([&] { return screen.rowHolds(3, each.glyphs); }, std::chrono::seconds(10)))
        << screen.shown();
    EXPECT_EQ(screen.notUnderstood(), "");
    const std::string drawn = screen.keptBytes();
    const bool ascii = std::none_of(drawn.begin(), drawn.end(), [](char c) { return (c & 0x80) != 0; });
    EXPECT_EQ(ascii, each.glyphs == narrow);
  }
}

}  // namespace
