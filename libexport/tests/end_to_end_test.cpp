/*
 * Runs the built programs as a user would, in a tmux terminal and in a temporary directory that
 * all of them share. The library builder comes first and fills that directory, because the menu
 * and the export read their files there. After that each step sends keys and waits for a text on
 * the screen before the next keys go out, which keeps the test in step with a program that runs at
 * its own pace.
 */
#include "testing/e2e/end_to_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "suite/host/io/processes.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/tmux_driver.h"

namespace libexport {
namespace {

using suite::testing::TmuxDriver;

const std::string kMenu = SUITE_BIN_DIR "/avrt";
const std::string kBuilder = SUITE_BIN_DIR "/avlib";

class EndToEndTest : public ::testing::Test {
 protected:
  // The export is named here too, although the menu test never starts it directly: it runs behind
  // menu key 4.
  void SetUp() override { suite::testing::requireEndToEnd({kMenu, SUITE_BIN_DIR "/avlx", kBuilder}); }
  ::testing::AssertionResult shows(TmuxDriver& tmux, const std::vector<std::string>& keys,
                                   const std::string& shown) {
    // A match does not tell when the text appeared, so pass a text that was not on the screen
    // before these keys.
    tmux.sendKeys(keys);
    if (tmux.waitFor(shown)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << shown << "\" on\n" << tmux.screen();
  }
  suite::testing::TestPlatform files;  // its directory is the menu's and the export's
};

TEST_F(EndToEndTest, TheMenuStartsTheExportTheColoradoAirportsGoToDiskAndAltQReturns) {
  TmuxDriver builder;
  // The first directory is the data to read, the second receives the libraries; the last argument
  // is where the program runs.
  ASSERT_TRUE(builder.start(kBuilder, {SUITE_SOURCE_DIR "/data", files.dir().string()}, files.dir()));
  ASSERT_TRUE(builder.waitForExit()) << builder.screen();
  EXPECT_EQ(builder.exitStatus(), 0) << builder.screen();
  EXPECT_NE(builder.screen().find("avlib: 873 airports from airports.csv"), std::string::npos)
      << builder.screen();

  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(kMenu, {"avstate.ini"}, files.dir()));
  ASSERT_TRUE(tmux.waitFor("S U I T E   M E N U")) << tmux.screen();
  // The menu is up at this point, so the absence of this message shows that it found the files
  // just built.
  EXPECT_EQ(tmux.screen().find("Library files missing"), std::string::npos) << tmux.screen();
  ASSERT_TRUE(shows(tmux, {"4"}, "Yes    No    Alt-Xport    Alt-Quit"));
  ASSERT_TRUE(shows(tmux, {"Right", "Down", "y"}, "Display      NO "));
  ASSERT_TRUE(shows(tmux, {"Down", "C", "O"}, "MAKE ENTRY"));
  // Enter ends the state entry and M-x is Alt-X in tmux notation. The text would also match a
  // longer number beginning with 14, so the exact count is checked in the file below.
  ASSERT_TRUE(shows(tmux, {"Enter", "M-x"}, "Saving..: 14"));
  ASSERT_TRUE(tmux.waitFor("Task Completed")) << tmux.screen();
  // The selection screen has to be back before Alt-Q is sent to it.
  ASSERT_TRUE(tmux.waitFor("Alt-Xport")) << tmux.screen();
  ASSERT_TRUE(shows(tmux, {"M-q"}, "S U I T E   M E N U"));

  const std::string exported = files.readFile("avlx.dat");
  // The 38 characters end inside the longitude, after the first digit of its minutes.
  EXPECT_EQ(exported.substr(0, 38), "ALAMOSA,CO,SAN LUIS VLY,37.26.09,105.5");
  std::size_t lines = 0;
  // The state stands between commas in each line, so counting ",CO," counts Colorado lines; at + 1
  // keeps the search from finding the same place again.
  for (std::size_t at = exported.find(",CO,"); at != std::string::npos; at = exported.find(",CO,", at + 1))
    ++lines;
  EXPECT_EQ(lines, 14U);
  EXPECT_FALSE(files.exists("avlx.$$$"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

// The raw bytes of key sequences, for send-keys -H.
std::vector<std::string> hexBytes(const std::vector<std::string>& sequences) {
  // The option leads the list, so the result goes to sendKeys as it is: "\x1b[H" becomes -H 1b 5b
  // 48.
  std::vector<std::string> keys = {"-H"};
  for (const std::string& sequence : sequences) {
    for (const char c : sequence) {
      char hex[3];
      // Without the cast, a byte above 7f would be negative where char is signed and print as
      // ffffff.. instead of its own two digits.
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
      keys.emplace_back(hex);
    }
  }
  return keys;
}

// A terminal whose keys are not those its description names: each sequence
// is one key that the limit field refuses, and none of its characters is typed.
TEST_F(EndToEndTest, KeySequencesTheTerminalDescriptionDoesNotNameTypeNothingIntoALimitField) {
  const suite::host::ProcessOutput built = suite::host::runCapturingOutput(
      kBuilder, {"avlib", SUITE_SOURCE_DIR "/data", files.dir().string()}, {});
  ASSERT_EQ(built.status, 0) << built.output;
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(SUITE_BIN_DIR "/avlx", {}, files.dir(), {{"TERM", "xterm-256color"}}));
  ASSERT_TRUE(tmux.waitFor("Alt-Xport")) << tmux.screen();
  // The 3 is left unfinished in the lower latitude field, so the sequences arrive in the middle of
  // an entry.
  ASSERT_TRUE(shows(tmux, {"Down", "Down", "Down", "Down", "3"}, "for Colorado)  3 "));
  tmux.sendKeys(hexBytes({"\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH", "\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF",
                          "\x1b[2~", "\x1b[5~", "\x1b[6~", "\x1b[1;5H", "\x1b[99~", "\x1b[200~"}));
  // The 7 has to land directly behind the 3. A typed character would stand between them, and a
  // moved cursor would put the 7 elsewhere.
  ASSERT_TRUE(shows(tmux, {"7", "Enter"}, "Lower Latitude Limit  (Ex: 37 for Colorado)  37  "))
      << tmux.screen();
  // The next limit is still blank, so nothing spilled over into it either.
  EXPECT_NE(tmux.screen().find("Upper Latitude Limit  (Ex: 41 for Colorado)      "), std::string::npos)
      << tmux.screen();
  tmux.sendKeys({"M-q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

}  // namespace
}  // namespace libexport
