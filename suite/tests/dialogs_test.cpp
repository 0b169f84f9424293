/*
 * Runs the question and notice dialogs on a test platform whose terminal is fed keys beforehand,
 * then looks at the answer, the number of beeps and the screen. A question reads keys until one
 * answers it and beeps at the others, so a case gives the refused keys first and the answering key
 * last.
 */
#include "suite/ui/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

TEST(Dialogs, ChooseLetterTakesEitherCaseAndBeepsAtEverythingElse) {
  struct Case {
    std::vector<Key> keys;
    EscKey esc;
    char answer;
    int beeps;
  };
  const Case cases[] = {
      {{Key::character('s')}, EscKey::refused, 'S', 0},
      {{Key::character('C')}, EscKey::refused, 'C', 0},
      {{Key::character('x'), keys::kLeft, Key::character('e')}, EscKey::refused, 'E', 2},
      {{keys::kEsc, Key::character('c')}, EscKey::refused, 'C', 1},  // Esc refused like any key
      {{keys::kEsc}, EscKey::answers, 'E', 0},
      {{Key::extended(scan::kAltC), Key::character('S')}, EscKey::answers, 'S', 1},  // no letter by scan code
  };
  for (const Case& c : cases) {
    // A new platform for each case starts the beep count and the key script afresh.
    testing::TestPlatform tp;
    for (Key key : c.keys) tp.terminal.key(key);
    EXPECT_EQ(chooseLetter(tp.platform, "CSE", c.esc, 'E'), c.answer) << c.keys.front();
    EXPECT_EQ(tp.terminal.beeps(), c.beeps) << c.keys.front();
    // No key may be left over: the dialog has to read up to its answer, not stop before it.
    EXPECT_TRUE(tp.terminal.scriptDone());
  }
}

TEST(Dialogs, YesNoAnswersAndEscAsNoWhenAllowed) {
  testing::TestPlatform tp;
  tp.terminal.type("qy");
  EXPECT_TRUE(askYesNo(tp.platform));
  // Esc is refused here, as it was not allowed to answer; with the beep for the "q" that makes
  // two.
  tp.terminal.type("\x1bN");
  EXPECT_FALSE(askYesNo(tp.platform));
  EXPECT_EQ(tp.terminal.beeps(), 2);
  tp.terminal.type("\x1b");
  EXPECT_FALSE(askYesNo(tp.platform, EscKey::answers));
}

TEST(Dialogs, QuestionsGoThroughTheProgramKey) {
  testing::TestPlatform tp;
  std::vector<Key> seen;
  const auto programKey = tp.platform.programKey.install([&](Key key) { seen.push_back(key); });
  tp.terminal.keys({keys::kAltQ, Key::character('y')});
  EXPECT_TRUE(askYesNo(tp.platform));
  EXPECT_EQ(seen, (std::vector<Key>{keys::kAltQ, Key::character('y')}));
}

TEST(Dialogs, NoticeClearsBeepsAndWritesFromRowTen) {
  testing::TestPlatform tp;
  tp.platform.colors = ColorRoles{7, 14, 4, 7, 1, 4};
  // Text put on the screen beforehand shows that the notice clears it.
  tp.platform.console.writeAt(3, 3, "old");
  showNotice(tp.platform, {"first", "", "third"});
  EXPECT_EQ(tp.row(3), std::string(80, ' '));
  EXPECT_EQ(tp.text(10, 10, 5), "first");
  // The empty second line still takes up a row, so "third" stands on row 12.
  EXPECT_EQ(tp.row(11), std::string(80, ' '));
  EXPECT_EQ(tp.text(12, 10, 5), "third");
  EXPECT_EQ(tp.attr(10, 10), attributeOf(7, 1));
  EXPECT_EQ(tp.attr(1, 1), attributeOf(7, 1));
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

}  // namespace
}  // namespace suite
