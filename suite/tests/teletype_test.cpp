/*
 * Checks how Teletype turns a stream of bytes into characters and cursor moves on a Console. Each
 * test sets up a console, writes through a Teletype and then reads back rows, cursor and colours.
 * The first test covers single bytes and wrapping, the other two scrolling, where rows outside the
 * teletype's window must stay untouched.
 */
#include "suite/screen/teletype.h"

#include <gtest/gtest.h>

#include <string>

namespace suite {
namespace {

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is erased
// and the result is empty.
std::string trimmed(const Console& console, int row) {
  std::string text = console.rowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Cursor {
  int row;
  int column;
  bool operator==(const Cursor&) const = default;
};

Cursor cursorOf(const Console& console) { return {console.cursorRow(), console.cursorColumn()}; }

TEST(Teletype, BackspaceCarriageReturnAndLineFeedAct) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row1;
    std::string row2;
    Cursor cursor;
  };
  // Carriage return alone moves to the next row and line feed is ignored, which is why CR LF
  // advances once. The control-byte case passes its length of 9 because its two zero bytes would
  // otherwise end the string early. Exactly 80 characters already leave the cursor at row 2,
  // column 1, without waiting for an 81st.
  const Case cases[] = {
      {"backspace blanks the last character", "AB\bC", "AC", "", {1, 3}},
      {"backspace at column 1 does nothing", "\b\bX", "X", "", {1, 2}},
      {"CR LF starts the next row once", "OK\r\nNEXT", "OK", "NEXT", {2, 5}},
      {"a line feed alone does nothing", "ab\ncd", "abcd", "", {1, 5}},
      {"CR alone goes to the next row", "one\rtwo", "one", "two", {2, 4}},
      {"other control bytes are glyphs",
       std::string("\a\t\f\x1b[2J\0\0", 9),
       std::string("\a\t\f\x1b[2J\0\0", 9),
       "",
       {1, 10}},
      {"after column 80 at once on the next row", std::string(80, 'x'), std::string(80, 'x'), "", {2, 1}},
      {"a long line wraps", std::string(80, 'x') + "yz", std::string(80, 'x'), "yz", {2, 3}},
  };
  for (const Case& c : cases) {
    Console console;
    Teletype(console).write(c.bytes);
    EXPECT_EQ(trimmed(console, 1), c.row1) << c.name;
    EXPECT_EQ(trimmed(console, 2), c.row2) << c.name;
    EXPECT_EQ(cursorOf(console), c.cursor) << c.name;
  }
}

TEST(Teletype, PastTheLastRowOnlyTheWindowScrollsInTheCurrentColours) {
  Console console;
  console.setColors(0, 7);
  console.writeAt(25, 1, "KEY BAR");
  console.setColors(7, 1);
  console.locate(1, 1);
  Teletype teletype(console);
  for (int line = 1; line <= 24; ++line) teletype.write("line " + std::to_string(line) + "\r\n");
  EXPECT_EQ(trimmed(console, 1), "line 2");
  EXPECT_EQ(trimmed(console, 23), "line 24");
  EXPECT_EQ(trimmed(console, 24), "");
  EXPECT_EQ(cursorOf(console), (Cursor{24, 1}));
  EXPECT_EQ(console.cell(24, 1).attr, attributeOf(7, 1));
  EXPECT_EQ(trimmed(console, 25), "KEY BAR");
  EXPECT_EQ(console.cell(25, 1).attr, attributeOf(0, 7));

  // Wrapping on the last row scrolls too; a cursor outside the window starts on its edge.
  teletype.write(std::string(81, 'w'));
  EXPECT_EQ(trimmed(console, 23), std::string(80, 'w'));
  EXPECT_EQ(trimmed(console, 24), "w");
  // Row 25 is below the window, so the row is pulled back to 24 while column 10 is kept.
  console.locate(25, 10);
  teletype.write("!");
  EXPECT_EQ(console.cell(24, 10).ch, '!');
  EXPECT_EQ(trimmed(console, 25), "KEY BAR");
}

TEST(Teletype, AWindowOfSomeRowsScrollsThoseRowsAlone) {
  Console console;
  for (int row = 1; row <= Console::kRows; ++row) console.writeAt(row, 1, "row " + std::to_string(row));
  console.locate(5, 1);
  // Writing starts on the window's last row, so each CR scrolls rows 3 to 5 by one. After two
  // scrolls "new 5" is on row 3, "new 6" on row 4 and row 5 is blank.
  Teletype(console, 3, 5).write("new 5\rnew 6\r");
  EXPECT_EQ(trimmed(console, 2), "row 2");
  EXPECT_EQ(trimmed(console, 3), "new 5");
  EXPECT_EQ(trimmed(console, 4), "new 6");
  EXPECT_EQ(trimmed(console, 5), "");
  EXPECT_EQ(trimmed(console, 6), "row 6");
  EXPECT_EQ(cursorOf(console), (Cursor{5, 1}));
}

}  // namespace
}  // namespace suite
