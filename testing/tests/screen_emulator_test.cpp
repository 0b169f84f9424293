#include "testing/doubles/screen_emulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace suite::testing {
namespace {

// What the full screen of a program looks like on the wire: the alternate
// screen with its window operation, a scrolling region, moves, erases,
// a repeat, the line-drawing glyphs in UTF-8 and the colour resets.
TEST(ScreenEmulator, FollowsWhatAFullScreenProgramDraws) {
  ScreenEmulator screen(25, 80);
  screen.feed("before\x1b[?1049h\x1b[22;0;0t\x1b[1;25r\x1b(B\x1b[m\x1b[H\x1b[2J");
  screen.feed("\x1b[3;5H\x1b[1;37;44mPILOT\x1b[m \xe2\x94");  // "│" split between two reads
  screen.feed(
      "\x82\x1b[4b\x1b[3;1H\x1b[2@\x1b[25;80HX\x1b"
      "7\x1b[1;1H\x1b"
      "8\x1b[DY");
  EXPECT_EQ(screen.notUnderstood(), "");
  EXPECT_EQ(screen.rowText(3).substr(0, 17), U"      PILOT │││││");
  EXPECT_EQ(screen.rowText(1), std::u32string(80, U' '));
  EXPECT_EQ(screen.rowText(25).substr(78), U"YX");  // back at the saved place, one to the left

  // Leaving the full screen shows the screen from before it again.
  screen.feed("\x1b[?1049l\x1b[23;0;0t");
  EXPECT_EQ(screen.rowText(1).substr(0, 6), U"before");
  EXPECT_EQ(screen.notUnderstood(), "");
}

TEST(ScreenEmulator, KeepsTheFirstSequenceItDoesNotFollowAndBytesThatAreNotUtf8) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1b[5x", "CSI 5x"},
      {"\x1b[>4;1m", "CSI >4;1m"},
      {"\x1b"
       "1",
       "ESC 1"},
      {"\x1b#9", "ESC #9"},
      {"\x1bZ", "the control 0x9a"},
      {"ab\xff", "bytes that are not UTF-8, drawn at row 1 column 3"},
      {"\xc0\xaf", "bytes that are not UTF-8, drawn at row 1 column 1"},               // an overlong "/"
      {"\x1b[2;3H\xed\xa0\x80", "bytes that are not UTF-8, drawn at row 2 column 3"},  // a surrogate
  };
  for (const auto& [bytes, kept] : cases) {
    ScreenEmulator screen(25, 80);
    screen.feed(bytes);
    screen.feed("\x1b[7y");
    EXPECT_EQ(screen.notUnderstood(), kept) << bytes;
  }
}

}  // namespace
}  // namespace suite::testing
