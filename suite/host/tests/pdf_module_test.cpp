#include <gtest/gtest.h>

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
// found by its path from their own directory. A copy of the logbook without
// the module beside it finds a pdf:DIR printer not ready, and writes nothing.
TEST(PdfModule, WithoutTheModuleAPdfPrinterIsNotReady) {
  suite::testing::requireEndToEnd({kLogbook});
  TempDirectory dir;
  fs::create_directories(dir.path() / "alone");
  fs::copy_file(kLogbook, dir.path() / "alone" / "avpl");
  fs::create_directories(dir.path() / "out");
  std::ofstream(dir.path() / "avwrnd.dat") << "";  // the menu's disk is in
  std::ofstream(dir.path() / "state.txt") << suite::testing::stateFileText({.logbookFunction = 2});
  TmuxDriver tmux;
  // The menu it goes back to is a program that ends at once, so that what
  // the logbook said on standard error stays on the screen.
  ASSERT_TRUE(tmux.start((dir.path() / "alone" / "avpl").string(), {"state.txt"}, dir.path(),
                         {{"AV_LPT1", "pdf:out"}, {"AV_MENU", "/bin/true"}}));
  ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
  tmux.sendKeys({"P"});
  ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
  tmux.sendKeys({"A"});
  ASSERT_TRUE(tmux.waitFor("Printer Problem")) << tmux.screen();
  EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
  // Why, when the logbook ends.
  ASSERT_TRUE(tmux.waitFor("Totals only")) << tmux.screen();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitFor("P R I N T   P I L O T   L O G B O O K")) << tmux.screen();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_NE(tmux.screen().find("avpl: printer 1 (pdf:out): the PDF module cannot be loaded: "),
            std::string::npos)
      << tmux.screen();
}

}  // namespace
}  // namespace suite::host
