/*
 * Checks how the program hands control on: to the system when there is no suite state, or to the
 * menu once the data disk is found. Each of these paths ends by throwing ProgramEnd, which the
 * fixture turns into its next step for comparison.
 */
#include "suite/ui/menu_return.h"

#include <gtest/gtest.h>

#include <functional>

#include "suite/base/exits.h"
#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

class HandoffTest : public ::testing::Test {
 protected:
  // If run returns normally the test is failed here; the value returned then merely completes the
  // function and cannot make the test pass.
  ProgramEnd::Next endOf(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramEnd& end) {
      return end.next;
    }
    ADD_FAILURE() << "the program did not end";
    return ProgramEnd::Next::exitToSystem;
  }
  testing::TestPlatform tp;
  SuiteState state;
};

TEST_F(HandoffTest, NoSuiteStateEndsAtOnceWithAClearScreen) {
  // Lengths 0 and 1 both count as no state. "old" is written anew each round so that the blank row
  // proves a clear.
  for (const char* date : {"", "1"}) {
    tp.platform.console.writeAt(3, 3, "old");
    EXPECT_EQ(endOf([&] { checkSuiteState(tp.platform, date); }), ProgramEnd::Next::exitToSystem);
    EXPECT_EQ(tp.row(3), std::string(80, ' '));
  }
  checkSuiteState(tp.platform, "12");  // two characters are a state: no end
}

TEST_F(HandoffTest, DataDiskPromptRepeatsUntilTheProbeFileIsThere) {
  state.dataDrive = "B:";
  const auto drive = tp.addDrive('B');
  const auto programKey =
      tp.platform.programKey.install([](Key) { ADD_FAILURE() << "the data-disk prompt has no program key"; });
  int prompts = 0;
  // Called from the script, so it looks at the screen while the prompt is waiting for its key.
  auto promptShown = [&] {
    EXPECT_EQ(tp.text(12, 20, 43), "Insert Aviscribe disk #2 in the data drive.");
    EXPECT_EQ(tp.text(13, 20, 25), "Press any key when ready.");
    ++prompts;
  };
  // Any key retries, Alt+Q included; the disk goes in before the second key.
  tp.terminal.then(promptShown).key(keys::kAltQ).then(promptShown).then([&] {
    // Runs after the second prompt and before 'x', so the first retry fails and the second finds
    // the file.
    tp.writeFile(drive.filename() / "AVWRND.DAT", "");
  });
  tp.terminal.key(Key::character('x'));
  EXPECT_EQ(endOf([&] { returnToMenu(tp.platform, state); }), ProgramEnd::Next::startMenu);
  EXPECT_EQ(prompts, 2);
  EXPECT_TRUE(tp.terminal.scriptDone());
}

TEST_F(HandoffTest, EmptyDataDriveProbesTheCurrentDirectoryAndQuitHandsBack99) {
  tp.writeFile("avwrnd.dat", "");
  // Starts from 1 so that the 99 below must come from quitToMenu; option 20 is what
  // logbookFunction() reads.
  state.setOption(20, 1);
  EXPECT_EQ(endOf([&] { quitToMenu(tp.platform, state); }), ProgramEnd::Next::startMenu);
  EXPECT_EQ(state.logbookFunction(), 99);
  EXPECT_EQ(tp.terminal.renders(), 0);  // no prompt
}

}  // namespace
}  // namespace suite
