#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {

namespace fs = std::filesystem;
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

const std::string kLogbook = SUITE_BIN_DIR "/avpl";

// The printing programs load the PDF destination from the module avpdf.so,
// found by its path from their own directory, and the font through
// fontconfig. A copy of the logbook without the module beside it, or a
// system without the font, finds a pdf:DIR printer not ready, writes
// nothing, and says why on standard error when it ends.
TEST(PdfModule, WithoutTheModuleOrTheFontAPdfPrinterIsNotReadyAndSaysWhy) {
  suite::testing::requireEndToEnd({kLogbook});
  TempDirectory dir;
  fs::create_directories(dir.path() / "alone");
  fs::copy_file(kLogbook, dir.path() / "alone" / "avpl");
  std::ofstream(dir.path() / "no-fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::ofstream(dir.path() / "avwrnd.dat") << "";  // the menu's disk is in
  std::ofstream(dir.path() / "state.txt") << suite::testing::stateFileText({.logbookFunction = 2});
  const struct {
    std::string program;
    TmuxDriver::Environment settings;
    std::string reason;
  } cases[] = {
      {(dir.path() / "alone" / "avpl").string(), {}, "the PDF module cannot be loaded: "},
      {kLogbook,
       {{"FONTCONFIG_FILE", (dir.path() / "no-fonts.conf").string()}},
       "the font DejaVu Sans Mono is not installed (the package fonts-dejavu-core)"},
  };
  for (const auto& c : cases) {
    fs::create_directories(dir.path() / "out");
    // The menu it goes back to is a program that ends at once, so that what
    // the logbook said on standard error stays on the screen.
    TmuxDriver::Environment settings = c.settings;
    settings.insert({{"AV_LPT1", "pdf:out"}, {"AV_MENU", "/bin/true"}});
    TmuxDriver tmux;
    ASSERT_TRUE(tmux.start(c.program, {"state.txt"}, dir.path(), settings));
    ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
    tmux.sendKeys({"P"});
    ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
    tmux.sendKeys({"A"});
    ASSERT_TRUE(tmux.waitFor("Printer Problem")) << tmux.screen();
    EXPECT_TRUE(fs::is_empty(dir.path() / "out")) << c.reason;
    ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
    // The line as written, where the screen wrapped it.
    std::string said = tmux.screen();
    said.erase(std::remove(said.begin(), said.end(), '\n'), said.end());
    EXPECT_NE(said.find("avpl: printer 1 (pdf:out): " + c.reason), std::string::npos) << tmux.screen();
  }
}

}  // namespace
}  // namespace suite::host
