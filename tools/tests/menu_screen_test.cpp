/*
 * Plays scripted keys into showMenu and checks the choice it returns and the rows it draws. Keys
 * are queued before the call, because showMenu returns only once a key makes a choice. The state
 * comes from parsing the text of newStateFile, so each test also depends on that text being
 * readable.
 */
#include "tools/menu/menu_screen.h"

#include <gtest/gtest.h>

#include "testing/doubles/test_platform.h"

namespace menu {
namespace {

TEST(MenuScreen, ChoicesByKeyAndRefusalOfAMissingProgram) {
  suite::testing::TestPlatform tp;
  suite::SuiteState state = suite::StateFile::parse(newStateFile({2026, 12, 23})).state();
  tp.terminal.type("x5");
  // Queued between the keys, so it looks at row 23 after 5 was refused and before 2 ends the menu.
  tp.terminal.then([&] { EXPECT_NE(tp.row(23).find("avduat is not built yet"), std::string::npos); });
  tp.terminal.type("2");
  const auto available = [](std::string_view program) { return program != "avduat"; };
  EXPECT_EQ(showMenu(tp.platform, state, available), MenuChoice::printLogbook);
  // One beep for x, which is no choice, and one for 5, whose program is not available.
  EXPECT_EQ(tp.terminal.beeps(), 2);
  tp.terminal.type("q");
  EXPECT_EQ(showMenu(tp.platform, state, available), MenuChoice::quit);
  EXPECT_EQ(programOf(MenuChoice::libraryExport), "avlx");
  EXPECT_EQ(logbookFunctionOf(MenuChoice::resetHours), 3);
}

TEST(MenuScreen, MissingLibraryFilesAreNamedWithHowToBuildThem) {
  suite::testing::TestPlatform tp;
  const suite::SuiteState state = suite::StateFile::parse(newStateFile({2026, 12, 23})).state();
  const auto available = [](std::string_view) { return true; };
  tp.terminal.type("q");
  showMenu(tp.platform, state, available);
  // Nine names do not fit on one row: five stand here and four on the next.
  EXPECT_EQ(tp.text(3, 3, 72), "Library files missing here: AVST.DAT AVWL.DAT AVVL.DAT AVIL.DAT AVWN.DAT");
  EXPECT_EQ(tp.text(4, 1, 42), "  AVVN.DAT AVIN.DAT AVWRND.DAT AVVRND.DAT ");
  EXPECT_EQ(tp.text(5, 3, 33), "Build them with:  avlib CSVDIR . ");

  // Eight of the nine files, one in capitals: a name must be found in either case.
  for (const char* file :
       {"avst.dat", "avwl.dat", "avvl.dat", "avil.dat", "avwn.dat", "avvn.dat", "avin.dat", "AVWRND.DAT"}) {
    tp.writeFile(file, "");
  }
  EXPECT_EQ(missingLibraryFiles(tp.platform.finder), std::vector<std::string>{"AVVRND.DAT"});
  tp.writeFile("avvrnd.dat", "");
  tp.terminal.type("q");
  showMenu(tp.platform, state, available);
  // With all nine there, the notice is gone.
  EXPECT_EQ(tp.row(3), std::string(80, ' '));
  EXPECT_EQ(tp.row(5), std::string(80, ' '));
}

TEST(MenuScreen, NewStateFileHoldsTheFirstStartFields) {
  const suite::SuiteState state = suite::StateFile::parse(newStateFile({2026, 1, 5})).state();
  // Month, day and two-digit year, with leading zeros.
  EXPECT_EQ(state.suiteDate, "01-05-26");
  EXPECT_EQ(state.storageOption(), 0);
  EXPECT_EQ(state.dataDrive, "");
  EXPECT_EQ(state.colors.textColor, 7);
  EXPECT_EQ(state.colors.valueColor, 14);
  EXPECT_EQ(state.colors.highlightForeColor, 4);
  EXPECT_EQ(state.colors.highlightBackColor, 7);
  EXPECT_EQ(state.colors.backgroundColor, 1);
  EXPECT_EQ(state.colors.borderColor, 4);
  EXPECT_EQ(state.aircraftList[1], "N4321K CESSNA 172");
  EXPECT_EQ(state.aircraftList[5], "");
}

}  // namespace
}  // namespace menu
