#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

const std::string kLogbook = SUITE_BIN_DIR "/avpl";

// The colours and attributes of a cell as the terminal escape sequences of a
// captured screen set them (SGR numbers: 30-37 foreground, 40-47 background).
struct Shown {
  int foreground = 39;
  int background = 49;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.foreground << " on " << shown.background << (shown.bold ? " bold" : "")
             << (shown.blink ? " blink" : "") << (shown.reverse ? " reverse" : "");
}

void applySgr(Shown& shown, const std::string& parameters) {
  std::stringstream numbers(parameters);
  for (std::string number; std::getline(numbers, number, ';');) {
    const int value = number.empty() ? 0 : std::stoi(number);
    if (value == 0) shown = Shown{};
    if (value == 1) shown.bold = true;
    if (value == 22) shown.bold = false;
    if (value == 5) shown.blink = true;
    if (value == 25) shown.blink = false;
    if (value == 7) shown.reverse = true;
    if (value == 27) shown.reverse = false;
    if ((value >= 30 && value <= 39) || (value >= 90 && value <= 97)) shown.foreground = value;
    if ((value >= 40 && value <= 49) || (value >= 100 && value <= 107)) shown.background = value;
  }
}

// How the first character of text is shown on the captured screen.
Shown shownAt(const std::string& captured, const std::string& text) {
  const std::size_t at = captured.find(text);
  Shown shown;
  for (std::size_t index = 0; index < at && at != std::string::npos; ++index) {
    if (captured.compare(index, 2, "\x1b[") != 0) continue;
    const std::size_t end = captured.find('m', index);
    applySgr(shown, captured.substr(index + 2, end - index - 2));
    index = end;
  }
  return shown;
}

// The logbook in the colours of its state file: text 7 and bar 4 on 7 on a
// blue background; an empty profile puts its currency figures in the warning
// colour, blinking bright white. A terminal of 8 colours and 64 pairs shows
// them as such, bright as bold.
TEST(EightColors, LogbookScreenIsInColourOnAnEightColourTerminal) {
  suite::testing::requireEndToEnd({kLogbook});
  TempDirectory dir;
  std::ofstream(dir.path() / "state.txt") << suite::testing::stateFileText({.logbookFunction = 1,
                                                                            .textColor = 7,
                                                                            .highlightForeColor = 4,
                                                                            .highlightBackColor = 7,
                                                                            .backgroundColor = 1});
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(kLogbook, {"state.txt"}, dir.path(), {{"TERM", "screen"}}));
  ASSERT_TRUE(tmux.waitFor("90 DAY TOTAL:")) << tmux.screen();
  const std::string captured = tmux.screenWithColors();
  EXPECT_EQ(shownAt(captured, "P I L O T"), (Shown{31, 47})) << captured;
  EXPECT_EQ(shownAt(captured, "MAKE ENTRY"), (Shown{31, 47})) << captured;
  EXPECT_EQ(shownAt(captured, "1.  Pilot name"), (Shown{37, 44})) << captured;
  EXPECT_EQ(shownAt(captured, "90 DAY TOTAL:"), (Shown{37, 44, true, true})) << captured;
  EXPECT_EQ(shownAt(captured, "6 MO. TOTAL:"), (Shown{37, 44, true, true})) << captured;
}

// NO_COLOR: the same screen on the same terminal without a colour: the bar
// reversed, the warnings bold, blinking and reversed, told apart from the
// bright values, which are bold only.
TEST(EightColors, NoColorDrawsTheLogbookWithoutColours) {
  suite::testing::requireEndToEnd({kLogbook});
  TempDirectory dir;
  std::ofstream(dir.path() / "state.txt") << suite::testing::stateFileText({.logbookFunction = 1,
                                                                            .textColor = 7,
                                                                            .valueColor = 14,
                                                                            .highlightForeColor = 4,
                                                                            .highlightBackColor = 7,
                                                                            .backgroundColor = 1});
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start(kLogbook, {"state.txt"}, dir.path(), {{"TERM", "screen"}, {"NO_COLOR", "1"}}));
  ASSERT_TRUE(tmux.waitFor("90 DAY TOTAL:")) << tmux.screen();
  const std::string captured = tmux.screenWithColors();
  EXPECT_EQ(shownAt(captured, "P I L O T"), (Shown{.reverse = true})) << captured;
  EXPECT_EQ(shownAt(captured, "1.  Pilot name"), Shown{}) << captured;
  EXPECT_EQ(shownAt(captured, "90 DAY TOTAL:"), (Shown{.bold = true, .blink = true, .reverse = true}))
      << captured;
  EXPECT_EQ(shownAt(captured, "6 MO. TOTAL:"), (Shown{.bold = true, .blink = true, .reverse = true}))
      << captured;
  for (std::size_t at = captured.find("\x1b["); at != std::string::npos;
       at = captured.find("\x1b[", at + 1)) {
    Shown shown;
    applySgr(shown, captured.substr(at + 2, captured.find('m', at) - at - 2));
    EXPECT_EQ(shown.foreground, 39) << "a colour at " << at << ":\n" << captured;
    EXPECT_EQ(shown.background, 49) << "a colour at " << at << ":\n" << captured;
  }
}

}  // namespace
}  // namespace suite::host
