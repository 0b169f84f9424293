/*
 * Checks the title bar's centring and colours, and the one-line field editor, on a test platform
 * with scripted keys. Keys are queued before editField is called, which then runs through them
 * until Enter or a cancelling Esc. Text shown in the middle of an edit can only be seen by steps
 * placed in the script itself.
 */
#include "duat/screens/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "duat/screens/title_bar.h"
#include "suite/ui/bars.h"
#include "testing/doubles/test_platform.h"

namespace duat {
namespace {

TEST(TitleBar, TextStartsAtHalfOfWhatIsLeftOf79AndTheBarFillsItsRow) {
  // The column is half the remaining width, rounded down, plus one: length 35 leaves 44 and gives
  // 23, length 14 leaves 65 and gives 32 + 1 = 33.
  for (const auto& [length, column] :
       {std::pair{35, 23}, std::pair{61, 10}, std::pair{14, 33}, std::pair{64, 8}, std::pair{10, 35}}) {
    EXPECT_EQ(suite::barColumn(static_cast<std::size_t>(length), suite::BarCentring::within79), column)
        << length;
  }
  EXPECT_EQ(suite::barColumn(79, suite::BarCentring::within79), 1);
  // One more than 79, where an unsigned subtraction would wrap; the text still starts at column 1.
  EXPECT_EQ(suite::barColumn(80, suite::BarCentring::within79), 1);

  suite::testing::TestPlatform tp;
  // Colours unlike the bar's, so the checks below prove that showTitleBar sets its own and leaves
  // them set.
  tp.platform.console.setColors(14, 1);
  showTitleBar(tp.platform, 25, "Make Entry");
  // 34 blanks, 10 characters and 36 blanks fill the 80 columns.
  EXPECT_EQ(tp.row(25), std::string(34, ' ') + "Make Entry" + std::string(36, ' '));
  for (int column = 1; column <= 80; ++column)
    ASSERT_EQ(tp.attr(25, column), suite::attributeOf(0, 7)) << column;
  EXPECT_EQ(tp.platform.console.foreground(), 0);
  EXPECT_EQ(tp.platform.console.background(), 7);
}

struct EditCase {
  const char* name;
  FieldKind kind;
  std::size_t maxLength;
  // A std::string, not a pointer, so that a case can hold a NUL by giving its length.
  std::string typed;
  std::string result;
};

TEST(EditField, ReturnsWhatWasTypedUnderItsRules) {
  // Literals are split after \x1b where a digit follows, because a hex escape takes in every hex
  // digit after it.
  const EditCase cases[] = {
      {"Esc first cancels", FieldKind::commaFreeText, 4, "\x1b", kCancelled},
      {"Esc clears a typed text and goes on", FieldKind::commaFreeText, 4,
       "12\x1b"
       "24\r",
       "24"},
      {"Enter at once is empty", FieldKind::commaFreeText, 20, "\r", ""},
      {"the length limit", FieldKind::commaFreeText, 1, "ab\r", "a"},
      {"Backspace makes room again", FieldKind::commaFreeText, 1, "a\bb\r", "b"},
      {"Backspace on an empty field", FieldKind::commaFreeText, 4, "\b\bx\r", "x"},
      {"a comma is refused", FieldKind::commaFreeText, 10, "9,1\r", "91"},
      {"a comma is a free text's", FieldKind::freeText, 10, "9,1\r", "9,1"},
      {"a quote is refused", FieldKind::freeText, 10, "a\"b\r", "ab"},
      {"no NUL or line feed", FieldKind::freeText, 10, std::string("a\0b\nc\r", 6), "abc"},
      {"other control characters are kept", FieldKind::freeText, 10, "a\tb\x01\r", "a\tb\x01"},
  };
  for (const EditCase& c : cases) {
    suite::testing::TestPlatform tp;
    tp.terminal.type(c.typed);
    EXPECT_EQ(editField(tp.platform, c.kind, c.maxLength), c.result) << c.name;
    // Proves that the field did not end early and leave keys unread.
    EXPECT_TRUE(tp.terminal.scriptDone()) << c.name;
  }
}

TEST(EditField, ExtendedKeysAreIgnoredAndTheMarkerFollowsTheText) {
  suite::testing::TestPlatform tp;
  tp.platform.console.locate(6, 59);
  std::string shown;
  tp.terminal.keys({suite::keys::kUp, suite::keys::kDel, suite::Key::extended(66)})
      .type("9W")
      .then([&] { shown = tp.text(6, 59, 4); })
      .type("\b")
      .then([&] { shown += "|" + tp.text(6, 59, 4); })
      .type("\r");
  EXPECT_EQ(editField(tp.platform, FieldKind::commaFreeText, 20), "9");
  // The marker stands just after the text and moves back with Backspace, leaving a blank behind.
  EXPECT_EQ(shown, "9W_ |9_  ");
  // Enter takes the marker away and leaves the text.
  EXPECT_EQ(tp.text(6, 59, 3), "9  ");
  EXPECT_EQ(tp.terminal.beeps(), 0);

  tp.platform.console.locate(8, 35);
  // The first Esc clears the three letters, the second finds the field empty and cancels.
  tp.terminal.type("abc\x1b\x1b");
  EXPECT_EQ(editField(tp.platform, FieldKind::commaFreeText, 30), kCancelled);
  EXPECT_EQ(tp.text(8, 35, 4), "    ");
}

}  // namespace
}  // namespace duat
