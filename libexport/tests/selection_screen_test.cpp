/*
 * Plays keys on the selection screen and checks what it shows, where the bar stands and how often
 * it beeps. Moves are queued with goTo and choose, which start from a given field, so a test must
 * know where the bar is after each step: Y, N and Enter all move it on. Beeps add up over a run,
 * so a count covers the keys before it as well. All scripts end by quitting, and runExport then
 * plays them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "libexport/tests/export_fixture.h"
#include "suite/text/formats.h"

namespace libexport {
namespace {

namespace keys = suite::keys;

class SelectionTest : public ExportTest {
 protected:
  // The value shown at a field and whether it is the highlighted one.
  std::string shown(int number) {
    const FieldLayout& layout = fieldLayout(number);
    return tp.text(layout.row, layout.column, displayWidth(number));
  }
  // Looks at the first cell only, which is enough to tell the bar from a plain value.
  bool highlighted(int number) {
    const FieldLayout& layout = fieldLayout(number);
    return tp.attr(layout.row, layout.column) == bar();
  }
  // Queues the checks for that point of the script. They see the screen as the keys before them
  // have left it.
  void check(std::function<void()> assertions) { tp.terminal.then(std::move(assertions)); }
};

// The bytes from \xB3 to \xDA are line-drawing characters of the PC character set. The two boxes
// span columns 14 to 33 and 46 to 65, which is why rows are compared from column 14 over 52
// characters.
TEST_F(SelectionTest, TheScreenAsDrawn) {
  check([&] {
    EXPECT_EQ(tp.row(1), std::string(27, ' ') + "Aviscribe Library eXport" + std::string(29, ' '));
    EXPECT_EQ(tp.attr(1, 1), bar());
    const std::string edge(18, '\xC4');
    EXPECT_EQ(tp.row(2), std::string(13, ' ') + "\xDA" + edge + "\xBF" + std::string(12, ' ') + "\xDA" +
                             edge + "\xBF" + std::string(15, ' '));
    EXPECT_EQ(tp.text(3, 14, 52), "\xB3     LIBRARY      \xB3            \xB3    OUTPUT TO     \xB3");
    EXPECT_EQ(tp.text(4, 14, 20), "\xC3" + edge + "\xB4");
    EXPECT_EQ(tp.text(5, 14, 52), "\xB3 KXR Airport  YES \xB3            \xB3 Printer      YES \xB3");
    EXPECT_EQ(tp.text(7, 14, 52), "\xB3 VOR          NO  \xB3            \xB3 Display      NO  \xB3");
    EXPECT_EQ(tp.text(8, 14, 20), "\xC0" + edge + "\xD9");
    EXPECT_EQ(tp.text(9, 14, 52), "\xDA" + std::string(50, '\xC4') + "\xBF");
    EXPECT_EQ(tp.text(10, 14, 52), "\xB3                      LIMITS                      \xB3");
    EXPECT_EQ(tp.text(13, 14, 52), "\xB3 Lower Latitude Limit  (Ex: 37 for Colorado)      \xB3");
    EXPECT_EQ(tp.text(16, 14, 52), "\xB3 Upper Longitude Limit (Ex: 109 for Colorado)     \xB3");
    EXPECT_EQ(tp.text(17, 14, 52), "\xC0" + std::string(50, '\xC4') + "\xD9");
    EXPECT_EQ(
        tp.row(18),
        suite::textField("  Move the cursor with the arrow keys.  Select the library to export and ", 80));
    EXPECT_EQ(tp.row(20), std::string(80, ' '));
    EXPECT_EQ(tp.text(23, 1, 49), "  enter latitude and longitude limits if desired.");
    EXPECT_EQ(shown(1), "YES");
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(shown(4), "YES");
    EXPECT_EQ(tp.attr(5, 61), value());
    EXPECT_EQ(shown(2), "NO ");
    EXPECT_EQ(tp.attr(6, 29), value());
    EXPECT_EQ(shown(8), "    ");
    EXPECT_EQ(tp.attr(2, 14), normal());
    EXPECT_EQ(tp.row(25), std::string(22, ' ') + "Yes    No    Alt-Xport    Alt-Quit" + std::string(24, ' '));
  });
  // Up from the first field wraps to the last. That field is a limit, so the bottom row offers
  // MAKE ENTRY in place of Yes and No.
  tp.terminal.key(keys::kUp);
  check([&] {
    EXPECT_TRUE(highlighted(11));
    EXPECT_EQ(tp.text(25, 23, 34), "MAKE ENTRY   Alt-Xport    Alt-Quit");
  });
  tp.terminal.key(keys::kDown);
  check([&] { EXPECT_TRUE(highlighted(1)); });
  goTo(1, 4);
  tp.terminal.key(keys::kUp);
  check([&] { EXPECT_TRUE(highlighted(11)); });
  goTo(11, 3);
  // Enter leaves a choice as it is and moves on, here from the last library to the first output.
  tp.terminal.key(keys::kEnter);
  check([&] {
    EXPECT_TRUE(highlighted(4));
    EXPECT_FALSE(highlighted(3));
  });
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  // All moves above were valid keys, so there was no beep.
  EXPECT_EQ(tp.terminal.beeps(), 0);
}

// Fields 1 to 3 and 4 to 6 are separate groups. Y turns the others of its own group off and leaves
// the other group alone.
TEST_F(SelectionTest, YesKeepsOneOfItsGroupAndNoOnlyItsField) {
  choose(1, field::kUserChoice);
  check([&] {
    EXPECT_EQ(shown(1), "NO ");
    EXPECT_EQ(shown(2), "YES");
    EXPECT_EQ(shown(3), "NO ");
    EXPECT_TRUE(highlighted(3));
    EXPECT_EQ(shown(4), "YES");
  });
  goTo(3, 6);
  tp.terminal.type("Y");
  check([&] {
    EXPECT_EQ(shown(4), "NO ");
    EXPECT_EQ(shown(6), "YES");
    EXPECT_EQ(shown(2), "YES");
    EXPECT_TRUE(highlighted(7));
  });
  goTo(7, 2);
  // The n turns field 2 off without turning another on, so the group may end up with none
  // selected. The bar has moved to field 3 by the time the x is refused.
  tp.terminal.type("nx");
  check([&] {
    EXPECT_EQ(shown(1), "NO ");
    EXPECT_EQ(shown(2), "NO ");
    EXPECT_EQ(shown(3), "NO ");
    EXPECT_TRUE(highlighted(3));
  });
  tp.terminal.key(kAltX);
  check([&] { EXPECT_EQ(tp.text(10, 20, 44), "Sorry, you must select one library to eXport"); });
  // The message goes away after the wait, and the form returns with its values and its bar in
  // place.
  tp.terminal.wait(3000);
  check([&] {
    EXPECT_EQ(shown(6), "YES");
    EXPECT_TRUE(highlighted(3));
  });
  thenQuit();
  runExport();
  EXPECT_EQ(tp.terminal.beeps(), 2);  // the x, the refusal
}

// A refused key beeps and leaves the entry as it was, so typing can go on: 9, a refused 1, then 0
// gives 90.
TEST_F(SelectionTest, LimitDigitsStayWithinTheFieldAndItsLargestValue) {
  goTo(1, field::kLowerLatitude);
  tp.terminal.type("91");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 1);
    EXPECT_EQ(shown(8), "9   ");
    EXPECT_TRUE(highlighted(8));
  });
  tp.terminal.type("0\r");
  goTo(9, field::kLowerLongitude);
  // The last 1 would make 181, so it is dropped and Enter stores 18.
  tp.terminal.type("181\r");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 2);
    EXPECT_EQ(shown(8), "90  ");
    EXPECT_EQ(shown(10), "18  ");
  });
  // Enter on the lower longitude has moved the bar to field 11. The entry fills its four
  // characters with -123, and Enter there wraps to field 1.
  tp.terminal.type("-1-234\r");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 4);  // the second "-" and the "4"
    EXPECT_EQ(shown(11), "-123");
    EXPECT_TRUE(highlighted(1));
  });
  goTo(1, field::kUpperLatitude);
  tp.terminal.type("0090x\r");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 5);
    EXPECT_EQ(shown(9), "0090");
  });
  thenQuit();
  runExport();
}

// Typing starts a new entry over the stored value, which stays behind it until Enter or an arrow
// key stores the new one. Taking away the last typed character or pressing Esc brings the stored
// 41 back.
TEST_F(SelectionTest, BackspaceEscAndDelOnAnEntry) {
  goTo(1, field::kUpperLatitude);
  tp.terminal.type("41\r");
  goTo(10, field::kUpperLatitude);
  tp.terminal.type("37");
  check([&] { EXPECT_EQ(shown(9), "37  "); });
  tp.terminal.key(keys::kBackspace);
  check([&] { EXPECT_EQ(shown(9), "3   "); });
  tp.terminal.key(keys::kBackspace);
  check([&] {
    EXPECT_EQ(shown(9), "41  ");
    EXPECT_EQ(tp.text(25, 23, 10), "MAKE ENTRY");
  });
  // With nothing pending this Backspace has no character to take and gives the single beep. Esc
  // then drops the 5 silently.
  tp.terminal.key(keys::kBackspace).type("5");
  tp.terminal.key(keys::kEsc);
  check([&] {
    EXPECT_EQ(shown(9), "41  ");
    EXPECT_EQ(tp.terminal.beeps(), 1);
  });
  // Esc has no entry to drop now and beeps. Del clears the stored value and keeps the bar on the
  // field.
  tp.terminal.key(keys::kEsc).key(keys::kDel);
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 2);
    EXPECT_EQ(shown(9), "    ");
    EXPECT_TRUE(highlighted(9));
  });
  goTo(9, field::kUserChoice);
  // On a choice field Del is refused like any unknown key, so both keys beep and the value stays.
  tp.terminal.key(keys::kDel).key(suite::Key::extended(suite::scan::kF1));
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 4);
    EXPECT_EQ(shown(2), "NO ");
  });
  // An entry still pending at Alt-X is not stored.
  goTo(2, field::kLowerLatitude);
  // Enter stores 41 and moves to the upper latitude, where the 5 is left pending. The export is
  // refused, because a lower limit of 41 stands against an empty upper one, and the form comes
  // back after the wait.
  tp.terminal.type("41\r5").key(kAltX).wait(3000);
  check([&] {
    EXPECT_EQ(shown(8), "41  ");
    EXPECT_EQ(shown(9), "    ");
  });
  thenQuit();
  runExport();
}

// Letters are shown in capitals whatever is typed. Enter refuses a single letter and stays, but an
// arrow key accepts it, and the doubt is then raised at Alt-X.
TEST_F(SelectionTest, AStateNeedsTwoLettersWithEnterAndAnyOtherIsQuestioned) {
  goTo(1, field::kStateLimit);
  tp.terminal.type("c\r");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 1);
    EXPECT_EQ(shown(7), "C  ");
    EXPECT_TRUE(highlighted(7));
  });
  // The digit and the third letter are refused, making three beeps in all, and Up stores CO.
  tp.terminal.type("o1x").key(keys::kUp);
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 3);
    EXPECT_EQ(shown(7), "CO ");
  });
  goTo(6, field::kStateLimit);
  tp.terminal.type("c").key(keys::kDown).key(kAltX);
  // The question takes the place of the help text in the lower rows, and the boxes above stay.
  check([&] {
    EXPECT_EQ(tp.row(18), std::string(80, ' '));
    EXPECT_EQ(tp.text(20, 1, 43), "     The state entered is not a U.S. state.");
    EXPECT_EQ(tp.text(21, 1, 36), "     Continue with this entry (Y/N)?");
    EXPECT_EQ(tp.text(9, 14, 1), "\xDA");
  });
  tp.terminal.type("x");
  // The x is no answer and beeps. N empties the state and puts the bar on it, ready for another
  // entry.
  tp.terminal.type("n");
  check([&] {
    EXPECT_EQ(tp.terminal.beeps(), 4);
    EXPECT_EQ(shown(7), "   ");
    EXPECT_TRUE(highlighted(7));
  });
  // Esc answers the question like N.
  tp.terminal.type("c").key(keys::kDown).key(kAltX).key(keys::kEsc);
  check([&] {
    EXPECT_EQ(shown(7), "   ");
    EXPECT_TRUE(highlighted(7));
  });
  // With Y the export runs although no such state exists. It leaves an output file with nothing in
  // it, and the form still holds the C.
  tp.terminal.type("c").key(keys::kDown);
  choose(8, field::kDiskChoice);
  tp.terminal.key(kAltX).type("y");
  check([&] { EXPECT_EQ(tp.text(17, 25, 14), "Task Completed"); });
  tp.terminal.wait(3000);
  check([&] { EXPECT_EQ(shown(7), "C  "); });
  thenQuit();
  runExport();
  EXPECT_EQ(tp.readFile("avlx.dat"), "");
}

// Each case is a run of its own from a fresh form. The screen is saved just before Alt-X and must
// be the same, character for character, once the message has gone.
TEST_F(SelectionTest, EachRefusalOfAltXShowsItsMessageAndKeepsTheForm) {
  const struct {
    std::function<void()> form;
    const char* message;
  } cases[] = {
      {[this] { tp.terminal.type("n"); }, "Sorry, you must select one library to eXport"},
      {[this] {
         goTo(1, 4);
         tp.terminal.type("nnn");
       },
       "Sorry, you must select one output method"},
      {[this] { typeLimits(1, "", "37", "", "", ""); }, "Sorry, latitude limits incorrect"},
      {[this] { typeLimits(1, "", "41", "37", "", ""); }, "Sorry, latitude limits incorrect"},
      {[this] { typeLimits(1, "", "", "", "109", "102"); }, "Sorry, longitude limits incorrect"},
      {[this] { typeLimits(1, "", "", "", "1", ""); }, "Sorry, longitude limits incorrect"},
  };
  for (const auto& c : cases) {
    // The terminal is shared by all the runs in the loop, so the count must start again for each
    // to show one beep.
    tp.terminal.resetBeeps();
    c.form();
    std::string before;
    // Taken while the script plays. The variable is captured by reference, which works because
    // runExport is called in the same pass of the loop.
    check([&] { before = tp.platform.console.dump(); });
    tp.terminal.key(kAltX);
    check([&] {
      EXPECT_EQ(tp.text(10, 20, static_cast<int>(std::string_view(c.message).size())), c.message);
      EXPECT_EQ(tp.row(1), std::string(80, ' '));
    });
    tp.terminal.wait(3000);
    check([&] { EXPECT_EQ(tp.platform.console.dump(), before) << c.message; });
    thenQuit();
    runExport();
    EXPECT_EQ(tp.terminal.beeps(), 1) << c.message;
  }
}

// The counterpart of the refusals: with the lower limit empty, 41 is a valid upper one, and the
// file on disk proves that the export ran.
TEST_F(SelectionTest, ALowerLatitudeAloneIsRefusedAnUpperOneIsNot) {
  const int next = choose(1, field::kDiskChoice);
  typeLimits(next, "", "", "41", "", "");
  tp.terminal.key(kAltX).wait(3000);
  thenQuit();
  runExport();
  EXPECT_EQ(tp.terminal.beeps(), 0);
  EXPECT_TRUE(tp.exists("avlx.dat"));
}

}  // namespace
}  // namespace libexport
