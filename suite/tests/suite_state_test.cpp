#include "suite/suite_state.h"

#include <gtest/gtest.h>

#include "suite/exits.h"
#include "suite/testing/state_file_text.h"
#include "suite/testing/test_platform.h"

namespace suite {
namespace {

// Written on DOS: CR LF, a last line without its end, and lines of the menu
// program's own among the fields.
const std::string kStateFile = testing::stateFileText({.logbookFunction = 1,
                                                       .otherLines = {"menuCursor=7", ""},
                                                       .dataDrive = "B:",
                                                       .textColor = 7,
                                                       .valueColor = 14,
                                                       .highlightForeColor = 4,
                                                       .highlightBackColor = 7,
                                                       .backgroundColor = 1,
                                                       .borderColor = 4,
                                                       .aircraft = {"N4321K CESSNA 172", "x=y"},
                                                       .ownerText = "J. PILOT",
                                                       .lineEnd = "\r\n",
                                                       .lastLineEnded = false});

TEST(StateFile, ReadsTheFieldsItKnows) {
  const SuiteState state = StateFile::parse(kStateFile).state();
  EXPECT_EQ(state.storageOption(), 0);
  EXPECT_EQ(state.logbookFunction(), 1);
  EXPECT_EQ(state.dataDrive, "B:");
  EXPECT_EQ(state.colors.valueColor, 14);
  EXPECT_EQ(state.colors.backgroundColor, 1);
  EXPECT_EQ(state.aircraftList[1], "N4321K CESSNA 172");
  EXPECT_EQ(state.aircraftList[2], "x=y");
  EXPECT_EQ(state.aircraftList[3], "");
  EXPECT_EQ(state.ownerText, "J. PILOT");
  EXPECT_EQ(state.suiteDate, "12-25-89");
}

TEST(StateFile, UnchangedStateGoesBackByteForByte) {
  StateFile file = StateFile::parse(kStateFile);
  file.update(file.state());
  EXPECT_EQ(file.bytes(), kStateFile);
}

TEST(StateFile, QuitChangesOnlyTheFunctionLine) {
  StateFile file = StateFile::parse(kStateFile);
  SuiteState state = file.state();
  state.setOption(20, 99);
  file.update(state);
  std::string expected = kStateFile;
  expected.replace(expected.find("option.20=1"), 11, "option.20=99");
  EXPECT_EQ(file.bytes(), expected);
}

TEST(StateFile, MissingFieldIsAddedAtTheEnd) {
  StateFile file = StateFile::parse("suiteDate=01-02-03");
  SuiteState state = file.state();
  EXPECT_EQ(state.logbookFunction(), 0);
  state.setOption(20, 99);
  file.update(state);
  EXPECT_EQ(file.bytes(), "suiteDate=01-02-03\noption.20=99\n");
}

TEST(StateFile, JunkIsReadWithoutHarm) {
  const std::string junk = std::string("option.99999999999999=5\noption.20=1e99\noption.x=3\n=\n\x01\xff\n") +
                           "aircraft.31=too far\naircraft.0=zero\ntextColor=99999999999\nsuiteDate\n" +
                           std::string(10000, 'z');
  const SuiteState state = StateFile::parse(junk).state();
  EXPECT_EQ(state.suiteDate, "");
  EXPECT_EQ(state.colors.textColor, 0);
  EXPECT_EQ(state.aircraftList[1], "");
  StateFile file = StateFile::parse(junk);
  file.update(file.state());
  EXPECT_EQ(file.bytes(), junk);
}

class HandoffTest : public ::testing::Test {
 protected:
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
  tp.platform.programKey = [](Key) { ADD_FAILURE() << "the data-disk prompt has no program key"; };
  int prompts = 0;
  auto promptShown = [&] {
    EXPECT_EQ(tp.text(12, 20, 43), "Insert Aviscribe disk #2 in the data drive.");
    EXPECT_EQ(tp.text(13, 20, 25), "Press any key when ready.");
    ++prompts;
  };
  // Any key retries, Alt+Q included; the disk goes in before the second key.
  tp.terminal.then(promptShown).key(keys::kAltQ).then(promptShown).then([&] {
    tp.writeFile(drive.filename() / "AVWRND.DAT", "");
  });
  tp.terminal.key(Key::character('x'));
  EXPECT_EQ(endOf([&] { returnToMenu(tp.platform, state); }), ProgramEnd::Next::startMenu);
  EXPECT_EQ(prompts, 2);
  EXPECT_TRUE(tp.terminal.scriptDone());
}

TEST_F(HandoffTest, EmptyDataDriveProbesTheCurrentDirectoryAndQuitHandsBack99) {
  tp.writeFile("avwrnd.dat", "");
  state.setOption(20, 1);
  EXPECT_EQ(endOf([&] { quitToMenu(tp.platform, state); }), ProgramEnd::Next::startMenu);
  EXPECT_EQ(state.logbookFunction(), 99);
  EXPECT_EQ(tp.terminal.renders(), 0);  // no prompt
}

}  // namespace
}  // namespace suite
