/*
 * Drives inputField with scripted keys and checks what it returns, what it shows on the screen and
 * how often it beeps. The fixture holds the platform, the suite state and a program key hook, so a
 * key typed into a field can also end the program, which shows as a thrown ProgramEnd. Callbacks
 * queued between typed keys look at the screen while the field is still being filled in.
 */
#include "suite/ui/field_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "suite/base/exits.h"
#include "suite/ui/menu_return.h"
#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

// A field at row 10, column 39 in the logbook's colours, with Alt+Q quitting
// to the menu program as in every key wait of the logbook.
class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() {
    tp.platform.colors = ColorRoles{7, 14, 4, 7, 1, 4};
    altQ = tp.platform.programKey.install([this](Key key) {
      if (key == keys::kAltQ) quitToMenu(tp.platform, state);
    });
    tp.writeFile("avwrnd.dat", "");
  }
  FieldResult input(InputMode mode, int maxLength = 0) {
    return inputField(tp.platform, 10, 39, mode, maxLength);
  }
  // Runs body and hands back the ProgramEnd it throws. If body returns normally the test is marked
  // as failed, and the empty result only lets it run on.
  ProgramEnd programEndOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the program did not end";
    return {};
  }
  std::uint8_t normal() const { return attributeOf(7, 1); }
  // The marker at the typing position has its own foreground, 23 where the text has 7, on the same
  // background.
  std::uint8_t marker() const { return attributeOf(23, 1); }

  testing::TestPlatform tp;
  SuiteState state;
  // Declared after tp and state, so it is destroyed before them: the hook's lambda uses both
  // through this.
  ProgramHook<Key>::Registration altQ;
};

TEST_F(InputFieldTest, NumberFieldsTakeOnlyWhatContinuesTheirNumber) {
  struct Case {
    InputMode mode;
    const char* typed;
    const char* text;
    float value;
    int beeps;
  };
  // In "-12-3" the second minus cannot continue the number, so it beeps and is dropped, leaving
  // -123. In "1.5a" a whole number refuses both the point and the letter: two beeps and 15. A lone
  // minus is accepted as text but has the value 0.
  const Case cases[] = {
      {InputMode::wholeNumberInput, "-12-3\r", "-123", -123, 1},
      {InputMode::wholeNumberInput, "1.5a\r", "15", 15, 2},
      {InputMode::decimalInput, "1.5.2\r", "1.52", 1.52F, 1},
      {InputMode::decimalInput, "2.\b.5\r", "2.5", 2.5F, 0},  // Backspace over the point frees it
      {InputMode::decimalInput, "-\r", "-", 0, 0},
      {InputMode::wholeNumberInput, "\r", "", 0, 0},
      {InputMode::wholeNumberInput, "\b7\r", "7", 7, 1},
      {static_cast<InputMode>(9), "4.x\r", "4", 4, 2},  // an unknown mode works as whole numbers
  };
  for (const Case& c : cases) {
    // The cases share one terminal, so the count has to start from zero for each.
    tp.terminal.resetBeeps();
    tp.terminal.type(c.typed);
    const FieldResult result = input(c.mode);
    EXPECT_EQ(result.fieldText, c.text) << c.typed;
    EXPECT_FLOAT_EQ(result.fieldValue, c.value) << c.typed;
    EXPECT_FALSE(result.fieldCancelled) << c.typed;
    EXPECT_EQ(tp.terminal.beeps(), c.beeps) << c.typed;
  }
}

TEST_F(InputFieldTest, EscClearsATypedTextAndCancelsAnEmptyOne) {
  std::string whileCleared;
  std::uint8_t markerAttr = 0;
  // The callback runs once the first Esc has been handled and before the second is read, so it
  // sees the field emptied with the marker back in its first column.
  tp.terminal.type("123\x1b").then([&] {
    whileCleared = tp.text(10, 39, 6);
    markerAttr = tp.attr(10, 39);
  });
  tp.terminal.type("\x1b");
  const FieldResult result = input(InputMode::wholeNumberInput);
  EXPECT_EQ(whileCleared, "_     ");
  EXPECT_EQ(markerAttr, marker());
  EXPECT_TRUE(result.fieldCancelled);
  EXPECT_EQ(result.fieldText, "");
  EXPECT_FLOAT_EQ(result.fieldValue, 0);
  EXPECT_EQ(tp.text(10, 39, 2), "  ");
}

TEST_F(InputFieldTest, ListTextShowsCommasWhileTypingAndReturnsBlanks) {
  std::string whileTyping;
  tp.terminal.type("DENVER, \"CO\"").then([&] { whileTyping = tp.text(10, 39, 13); });
  tp.terminal.type("\r");
  const FieldResult result = input(InputMode::listTextInput);
  EXPECT_EQ(whileTyping, "DENVER, \"CO\"_");
  // The comma and both quotes come back as blanks: comma, space and quote make the three before
  // CO, and the closing quote the one after it. The screen keeps what was typed.
  EXPECT_EQ(result.fieldText, "DENVER   CO ");
  EXPECT_EQ(tp.text(10, 39, 13), "DENVER, \"CO\" ");
  EXPECT_EQ(tp.attr(10, 39), normal());
}

TEST_F(InputFieldTest, TextFieldsKeepControlCharactersAndTheirLimit) {
  // The 41st character is over the limit of 40: it is dropped with a beep, and Enter still ends
  // the field.
  tp.terminal.type(std::string(41, 'x') + "\r");
  EXPECT_EQ(input(InputMode::listTextInput, 40).fieldText, std::string(40, 'x'));
  EXPECT_EQ(tp.terminal.beeps(), 1);
  tp.terminal.type("a\x01,\"\r");
  EXPECT_EQ(input(InputMode::textInput).fieldText, "a\x01,\"");
}

TEST_F(InputFieldTest, ExtendedKeysBeepAndAltQQuits) {
  tp.terminal.keys({keys::kLeft, keys::kPgDn}).type("5\r");
  EXPECT_EQ(input(InputMode::decimalInput).fieldText, "5");
  EXPECT_EQ(tp.terminal.beeps(), 2);
  // The field never gets its Enter: Alt+Q ends the program from inside the key wait, with "12"
  // still unfinished.
  tp.terminal.type("12").key(keys::kAltQ);
  const ProgramEnd end = programEndOf([&] { input(InputMode::textInput); });
  EXPECT_EQ(end.next, ProgramEnd::Next::startMenu);
  EXPECT_EQ(state.logbookFunction(), 99);
}

}  // namespace
}  // namespace suite
