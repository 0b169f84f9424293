/*
 * Checks that the state file can be parsed into a SuiteState, changed and written back with
 * everything else left as it was. The usual path is parse(), state(), a change to that copy,
 * update() with it, then bytes(). Comparisons are made on whole files, so line ends, unknown lines
 * and the order of lines count.
 */
#include "suite/program/suite_state.h"

#include <gtest/gtest.h>

#include "testing/doubles/state_file_text.h"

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

// Aircraft slots count from 1 and unused ones read as empty. The name "x=y" shows that a line is
// split at its first equals sign, so a value may contain more of them.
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

// Updating with the state just read must change nothing, including the CR LF ends, the menu's own
// lines and the unfinished last line.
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
  // 11 is the length of "option.20=1"; the rest of the expected file is the original text.
  expected.replace(expected.find("option.20=1"), 11, "option.20=99");
  EXPECT_EQ(file.bytes(), expected);
}

// Slot 2 has an empty line, which is filled in place and keeps its CR LF. Slot 30 has no line, so
// one is added at the end, closed by a plain line feed even in a file that uses CR LF.
TEST(StateFile, AnAircraftNameGivenAFreeSlotIsWrittenInItsLineOrAdded) {
  StateFile file = StateFile::parse("aircraft.1=N1 C152\r\naircraft.2=\r\nsuiteDate=12-25-89\r\n");
  SuiteState state = file.state();
  state.aircraftList[2] = "N2 PA28";
  state.aircraftList[30] = "N30 C172";
  file.update(state);
  EXPECT_EQ(file.bytes(),
            "aircraft.1=N1 C152\r\naircraft.2=N2 PA28\r\nsuiteDate=12-25-89\r\naircraft.30=N30 C172\n");
}

// A last line without its end, or ended by a lone CR, gets a line feed before
// the added field, so the field is a line of its own and reads back.
TEST(StateFile, MissingFieldIsAddedAtTheEnd) {
  // A finished last line gets nothing extra. After a lone CR the added line feed completes a CR LF
  // pair. The last case shows that bytes forming no known field are kept as they are.
  const struct {
    std::string file;
    std::string written;
  } cases[] = {
      {"suiteDate=01-02-03", "suiteDate=01-02-03\noption.20=99\n"},
      {"suiteDate=01-02-03\n", "suiteDate=01-02-03\noption.20=99\n"},
      {"suiteDate=01-02-03\r", "suiteDate=01-02-03\r\noption.20=99\n"},
      {"\xfdI.\xff\r", "\xfdI.\xff\r\noption.20=99\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    StateFile file = StateFile::parse(c.file);
    SuiteState state = file.state();
    // A file without the option reads as 0.
    EXPECT_EQ(state.logbookFunction(), 0);
    state.setOption(20, 99);
    file.update(state);
    EXPECT_EQ(file.bytes(), c.written);
    // Parsing the result again proves that the added text did not run into the line before it.
    EXPECT_EQ(StateFile::parse(file.bytes()).state().logbookFunction(), 99);
  }
}

// The menu's new date goes into the date's own line, with its line end;
// a file without one gets it at the end.
TEST(StateFile, ANewSuiteDateRewritesItsLineAlone) {
  // In the second case the date has a line of its own, so nothing is appended and the unfinished
  // "x=y" stays unfinished. In the third the date must be added, and the old last line is ended
  // first.
  const struct {
    std::string file;
    std::string written;
  } cases[] = {
      {"# mine\r\nsuiteDate=12-25-89\r\noption.20=1\r\n", "# mine\r\nsuiteDate=01-03-27\r\noption.20=1\r\n"},
      {"option.20=1\nsuiteDate=\nx=y", "option.20=1\nsuiteDate=01-03-27\nx=y"},
      {"option.20=1", "option.20=1\nsuiteDate=01-03-27\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    StateFile file = StateFile::parse(c.file);
    SuiteState state = file.state();
    state.suiteDate = "01-03-27";
    file.update(state);
    EXPECT_EQ(file.bytes(), c.written);
  }
}

// Reading and writing have to choose the same line. If update() changed the second option.20 line,
// the next read would still find 1 on the first and the quit would be lost. The later empty
// suiteDate does not clear the date either.
TEST(StateFile, ANameOnTwoLinesIsReadAndWrittenOnItsFirst) {
  const std::string twice = "option.20=1\nsuiteDate=12-25-89\noption.20=3\nsuiteDate=\n";
  StateFile file = StateFile::parse(twice);
  SuiteState state = file.state();
  EXPECT_EQ(state.logbookFunction(), 1);
  EXPECT_EQ(state.suiteDate, "12-25-89");
  state.setLogbookFunction(SuiteState::kQuitLogbookFunction);
  file.update(state);
  EXPECT_EQ(file.bytes(), "option.20=99\nsuiteDate=12-25-89\noption.20=3\nsuiteDate=\n");
  EXPECT_EQ(StateFile::parse(file.bytes()).state().logbookFunction(), 99);
}

// Names must match exactly and numbers must fit: aircraft 0 and 31 are out of range, "option.05"
// is not option 5, "aircraft.01" is not slot 1, a colour too large reads as 0, and suiteDate
// without an equals sign is no field.
TEST(StateFile, JunkIsReadWithoutHarm) {
  const std::string junk = std::string("option.99999999999999=5\noption.20=1e99\noption.x=3\n=\n\x01\xff\n") +
                           "aircraft.31=too far\naircraft.0=zero\ntextColor=99999999999\nsuiteDate\n" +
                           "option.05=372\naircraft.01=zero first\n" + std::string(10000, 'z');
  const SuiteState state = StateFile::parse(junk).state();
  EXPECT_EQ(state.suiteDate, "");
  EXPECT_EQ(state.colors.textColor, 0);
  EXPECT_EQ(state.aircraftList[1], "");
  EXPECT_EQ(state.option(5), 0);
  StateFile file = StateFile::parse(junk);
  // Lines that were rejected on reading are still part of the file, so an unchanged update gives
  // every byte back.
  file.update(file.state());
  EXPECT_EQ(file.bytes(), junk);
}

}  // namespace
}  // namespace suite
