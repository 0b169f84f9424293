/*
 * Plays scripted keys to the print selection screen and checks what it shows at chosen points.
 * Each test first queues its keys, with then() callbacks between them, and run(2) plays the queue;
 * a callback therefore sees the screen as the keys before it left it. Checks after run(2) cover
 * what outlasts the screen, such as the beep count, the stored function number and the profile
 * file.
 */
#include <gtest/gtest.h>

#include "logbook/tests/sample_logbook.h"
#include "suite/input/key.h"

namespace logbook {
namespace {

using suite::keys::kDown;
using suite::keys::kEsc;
using suite::keys::kUp;

using PrintSelectionScreen = SampleLogbookTest;

// The eight criteria stand on rows 10 to 17 with their values from column 50. The highlight covers
// the value field, which is 25 cells wide, columns 50 to 74.
TEST_F(PrintSelectionScreen, ShowsTheCriteriaAndWrapsTheHighlight) {
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 22, 37), "P R I N T   P I L O T   L O G B O O K");
    EXPECT_EQ(tp.text(10, 20, 38), "Date to start selection.:     01-01-01");
    EXPECT_EQ(tp.text(11, 20, 38), "Date to stop selection..:     12-25-89");
    EXPECT_EQ(tp.text(17, 20, 33), "Use.....................:     ALL");
    EXPECT_EQ(tp.text(25, 19, 42), "\x18     \x19       Change       Print       Esc");
    EXPECT_EQ(tp.attr(10, 50), bar());
    EXPECT_EQ(tp.attr(10, 74), bar());
    EXPECT_EQ(tp.attr(11, 50), normal());
  });
  // Up from the first criterion lands on the last, row 17, and Down from there returns to row 10.
  tp.terminal.key(kUp).then([&] {
    EXPECT_EQ(tp.attr(17, 50), bar());
    EXPECT_EQ(tp.attr(10, 50), normal());
  });
  tp.terminal.key(kDown).then([&] {
    EXPECT_EQ(tp.attr(10, 50), bar());
    EXPECT_EQ(tp.attr(17, 50), normal());
  });
  // The left arrow and x mean nothing on this screen; each beeps once, which gives the two beeps
  // counted below.
  tp.terminal.keys({suite::keys::kLeft, suite::Key::character('x'), kEsc});
  run(2);
  EXPECT_EQ(tp.terminal.beeps(), 2);
  EXPECT_EQ(state.logbookFunction(), 2);
}

TEST_F(PrintSelectionScreen, DatesAndChoicesMoveTheHighlightOn) {
  tp.terminal.type("C").then([&] {
    EXPECT_EQ(tp.text(19, 20, 30), "Enter date to start selection.");
    EXPECT_EQ(tp.row(25), std::string(80, ' '));
  });
  // Six digits are enough because the field supplies the dashes; Y then confirms the date. The
  // prompt rows 19 to 23 must be blank again and the key line back on row 25.
  tp.terminal.type("060189Y").then([&] {
    EXPECT_EQ(tp.text(10, 50, 8), "06-01-89");
    EXPECT_EQ(tp.attr(10, 50), normal());
    EXPECT_EQ(tp.attr(11, 50), bar());
    for (int row = 19; row <= 23; ++row) EXPECT_EQ(tp.text(row, 20, 50), std::string(50, ' ')) << row;
    EXPECT_EQ(tp.text(25, 19, 42), "\x18     \x19       Change       Print       Esc");
  });
  tp.terminal.key(kUp).key(kUp).type("C").then([&] {
    EXPECT_EQ(tp.text(19, 30, 14), "<B>usiness use");
    EXPECT_EQ(tp.text(20, 30, 14), "<P>leasure use");
    EXPECT_EQ(tp.text(21, 30, 34), "<A>ll (both business and pleasure)");
    EXPECT_EQ(tp.text(25, 29, 22), "MAKE SELECTION     Esc");
  });
  // The x is refused with the one beep of this test, and the lower-case b is taken. The value is
  // padded to 25 cells so that nothing of a longer one stays behind, and the highlight wraps from
  // row 17 to row 10.
  tp.terminal.type("xb").then([&] {
    EXPECT_EQ(tp.text(17, 50, 25), "BUSINESS                 ");
    EXPECT_EQ(tp.attr(17, 50), normal());
    EXPECT_EQ(tp.attr(10, 50), bar());
  });
  tp.terminal.key(kDown).key(kDown).key(kDown).key(kDown).type("Cn").then([&] {
    EXPECT_EQ(tp.text(14, 50, 5), "NIGHT");
    EXPECT_EQ(tp.attr(15, 50), bar());
  });
  tp.terminal.key(kEsc);
  run(2);
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

TEST_F(PrintSelectionScreen, AircraftComesFromTheListByNumber) {
  state.aircraftList[1] = "BEECHCRAFT BONANZA A36 N1234X";
  state.aircraftList[5] = "X";
  // The list runs down in columns of ten, 26 cells apart: 1 to 10 from column 1, 11 to 20 from
  // column 27, 21 to 30 from column 53. Names are cut to 21 characters here, but to 25 in the
  // value field.
  tp.terminal.key(kDown).key(kDown).type("C").then([&] {
    EXPECT_EQ(tp.text(8, 1, 6), " 0 ALL");
    EXPECT_EQ(tp.row(9).substr(0, 26), " 1 BEECHCRAFT BONANZA A3  ");
    EXPECT_EQ(tp.text(9, 27, 2), "11");
    EXPECT_EQ(tp.text(18, 53, 2), "30");
    EXPECT_EQ(tp.text(22, 10, 50), "Enter index number of aircraft for this selection:");
  });
  // 31 and -1 lie outside 0 to 30, and slot 5 holds just "X"; these entries are refused and the
  // prompt stays.
  tp.terminal.type("31\r-1\r5\r").then([&] {
    EXPECT_EQ(tp.terminal.beeps(), 3);
    EXPECT_EQ(tp.text(22, 10, 50), "Enter index number of aircraft for this selection:");
    EXPECT_EQ(tp.text(22, 61, 2), "_ ");
  });
  tp.terminal.type("1\r").then([&] {
    EXPECT_EQ(tp.text(12, 50, 26), "BEECHCRAFT BONANZA A36 N1 ");
    EXPECT_EQ(tp.attr(12, 50), normal());
    EXPECT_EQ(tp.attr(13, 50), bar());
    EXPECT_EQ(tp.text(8, 1, 6), "      ");
  });
  tp.terminal.key(kUp).type("C0\r").then([&] { EXPECT_EQ(tp.text(12, 50, 4), "ALL "); });
  tp.terminal.key(kEsc);
  run(2);
}

TEST_F(PrintSelectionScreen, EscLeavesFromTheScreenTheAircraftAndTheChoicesButNotFromADate) {
  const std::vector<suite::Key> leaves[] = {
      {kEsc},
      {kDown, kDown, suite::Key::character('C'), kEsc},
      {kUp, suite::Key::character('c'), kEsc},
  };
  const std::string profile = tp.readFile("pl.dat");
  for (const auto& keys : leaves) {
    for (suite::Key key : keys) tp.terminal.key(key);
    run(2);
    EXPECT_EQ(state.logbookFunction(), 2);
    EXPECT_EQ(tp.readFile("pl.dat"), profile);
  }

  // In a date the first Esc clears the typed digits and the second gives up the entry, leaving the
  // old date and the highlight in place. It takes a third to leave the screen.
  tp.terminal.key(kDown).type("C12").key(kEsc).then([&] { EXPECT_EQ(tp.text(21, 40, 8), "? -  -  "); });
  tp.terminal.key(kEsc).then([&] {
    EXPECT_EQ(tp.text(11, 50, 8), "12-25-89");
    EXPECT_EQ(tp.attr(11, 50), bar());
    EXPECT_EQ(tp.text(19, 20, 28), std::string(28, ' '));
    EXPECT_EQ(tp.text(25, 19, 1), "\x18");
  });
  tp.terminal.key(kEsc);
  run(2);
}

}  // namespace
}  // namespace logbook
