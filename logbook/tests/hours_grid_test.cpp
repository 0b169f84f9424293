#include <gtest/gtest.h>

#include <vector>

#include "logbook/tests/logbook_fixture.h"

namespace logbook {
namespace {

namespace keys = suite::keys;

const std::string kBarFull = "\x1a  \x1b  MAKE ENTRY   Change top data  Log hours  Esc";
const std::string kBarNoLog = "\x1a  \x1b  MAKE ENTRY   Change top data               Esc";
const std::string kBarTyping = "MAKE ENTRY     Esc";

// The grid as it stood at one moment: the nine figures, the highlighted
// field (1 SEL ... 9 DUAL, 0 for none) and the key bar.
struct GridView {
  std::vector<std::string> figures;
  int cursor = 0;
  std::string keyBar;
};

class HoursGridTest : public LogbookTest {
 protected:
  // Records the grid at the next key wait.
  void look() {
    tp.terminal.then([&] { views.push_back(view()); });
  }
  GridView view() const {
    GridView v;
    for (int field = 1; field <= 9; ++field) {
      v.figures.push_back(tp.text(21, 8 * field - 6, 7));
      if (tp.attr(21, 8 * field - 6) == bar()) v.cursor = field;
    }
    v.keyBar = tp.row(25);
    v.keyBar.erase(0, v.keyBar.find_first_not_of(' '));
    v.keyBar.erase(v.keyBar.find_last_not_of(' ') + 1);
    return v;
  }
  std::vector<GridView> views;
};

std::vector<std::string> figures(std::initializer_list<const char*> texts) {
  std::vector<std::string> out;
  for (const char* t : texts) out.push_back(std::string(7 - std::string(t).size(), ' ') + t);
  return out;
}

TEST_F(HoursGridTest, TypedFiguresKeepEveryPairAddingUp) {
  tp.terminal.key(keys::kRight).type("1.5\r");
  look();
  tp.terminal.type("0.5\r");
  look();
  tp.terminal.key(keys::kRight).type("2\r");
  look();
  tp.terminal.key(keys::kEsc);
  look();
  tp.terminal.type("x").type("n");
  look();
  tp.terminal.key(keys::kEsc).type("Y");
  EXPECT_EQ(runLogbook().next, suite::ProgramEnd::Next::startMenu);
  ASSERT_EQ(views.size(), 5U);
  EXPECT_EQ(views[0].figures, figures({"0.0", "1.5", "0.0", "1.5", "0.0", "1.5", "0.0", "1.5", "0.0"}));
  EXPECT_EQ(views[0].cursor, 4);
  EXPECT_EQ(views[0].keyBar, kBarFull);
  EXPECT_EQ(views[1].figures, figures({"0.0", "1.5", "0.0", "0.5", "1.0", "1.5", "0.0", "1.5", "0.0"}));
  EXPECT_EQ(views[1].cursor, 6);
  EXPECT_EQ(views[2].figures, figures({"0.0", "1.5", "0.0", "0.5", "1.0", "0.0", "1.5", "1.5", "0.0"}));
  EXPECT_EQ(views[2].cursor, 8);
  EXPECT_EQ(tp.row(12).substr(9, 61), "You are currently entering a flight that has not been logged.");
  EXPECT_EQ(views[3].figures[0], std::string(7, ' '));  // the question has the screen to itself
  EXPECT_EQ(views[4].figures, views[2].figures);        // N keeps the flight; the cursor starts on SEL again
  EXPECT_EQ(views[4].cursor, 1);
  EXPECT_EQ(tp.terminal.beeps(), 1);  // x at the question
  EXPECT_FALSE(tp.exists("pl.dat"));
  EXPECT_FALSE(tp.exists("pllog.dat"));
}

TEST_F(HoursGridTest, BeforeACategoryFigureTheCursorStaysOnTheCategories) {
  tp.terminal.key(keys::kLeft).type("\r");  // Left on SEL beeps; Enter moves right as Right does
  look();
  tp.terminal.key(keys::kRight).key(keys::kRight).type("\r").type("l");
  look();
  tp.terminal.key(keys::kLeft).key(keys::kLeft).key(keys::kEsc);  // no flight: Esc leaves at once
  runLogbook();
  ASSERT_EQ(views.size(), 2U);
  EXPECT_EQ(views[0].cursor, 2);
  EXPECT_EQ(views[1].cursor, 3);
  EXPECT_EQ(views[1].keyBar, kBarNoLog);
  EXPECT_EQ(tp.terminal.beeps(), 4);  // Left on SEL, Right and Enter on OTHER, L on a category
}

TEST_F(HoursGridTest, WithATotalTheCursorWrapsAround) {
  tp.terminal.type("2\r").key(keys::kLeft).key(keys::kLeft);
  look();
  tp.terminal.key(keys::kRight).key(keys::kRight);
  look();
  tp.terminal.key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(views[0].cursor, 2);  // from DAY over OTHER to MEL
  EXPECT_EQ(views[1].cursor, 4);
  tp.terminal.resetBeeps();
  views.clear();
  tp.terminal.type("2\r").type("\r\r\r\r\r");
  look();
  tp.terminal.type("\r");
  look();
  tp.terminal.key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(views[0].cursor, 9);
  EXPECT_EQ(views[1].cursor, 1);
  EXPECT_EQ(tp.terminal.beeps(), 0);
}

TEST_F(HoursGridTest, ATypedFigureShowsItsValueAndCanBeTakenBack) {
  tp.terminal.type("12.");
  look();
  tp.terminal.type(".").key(keys::kRight).type("\b.5");
  look();
  tp.terminal.type("\b\b\b\b");
  look();
  tp.terminal.type("3").key(keys::kEsc);
  look();
  tp.terminal.key(keys::kEsc);
  runLogbook();
  ASSERT_EQ(views.size(), 4U);
  EXPECT_EQ(views[0].figures[0], "   12.0");
  EXPECT_EQ(views[0].cursor, 1);
  EXPECT_EQ(views[0].keyBar, kBarTyping);
  EXPECT_EQ(views[1].figures[0], "   12.5");  // Backspace over the point frees it again
  EXPECT_EQ(views[2].figures[0], "    0.0");  // the stored figure is back
  EXPECT_EQ(views[2].keyBar, kBarNoLog);
  EXPECT_EQ(views[3].figures[0], "    0.0");  // Esc drops the typed figure
  EXPECT_EQ(views[3].keyBar, kBarNoLog);
  EXPECT_EQ(tp.terminal.beeps(), 2);  // the second point and Right while typing
}

TEST_F(HoursGridTest, AFigureAbove5000IsCommittedWithoutEnter) {
  tp.terminal.type("5000");  // 5000 itself waits for Enter
  look();
  tp.terminal.type("\b1");
  look();
  tp.terminal.key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(views[0].cursor, 1);
  EXPECT_EQ(views[0].keyBar, kBarTyping);
  EXPECT_EQ(views[1].figures,
            figures({"5001.0", "0.0", "0.0", "5001.0", "0.0", "5001.0", "0.0", "5001.0", "0.0"}));
  EXPECT_EQ(views[1].cursor, 4);
}

TEST_F(HoursGridTest, AltQAtTheGridAndAtTheQuestionQuits) {
  tp.terminal.key(keys::kAltQ);
  runLogbook();
  EXPECT_EQ(state.logbookFunction(), 99);
  state.setOption(20, 1);
  tp.terminal.type("1\r").key(keys::kEsc).key(keys::kAltQ);
  runLogbook();
  EXPECT_EQ(state.logbookFunction(), 99);
}

}  // namespace
}  // namespace logbook
