/*
 * Checks the centring of bar texts, the colours a bar is drawn in and leaves behind, and the
 * attribute bytes of blinking colours, reading the results from a test platform's console where
 * drawing is involved.
 */
#include "suite/ui/bars.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/doubles/test_platform.h"

namespace suite {
namespace {

TEST(Bars, StartColumnRoundsHalvesToEven) {
  // Length 25 gives 40 - 12.5 = 27.5 and goes up to 28, while 39 gives 20.5 and goes down to 20.
  const std::pair<std::size_t, int> cases[] = {{25, 28}, {50, 15}, {52, 14}, {18, 31},
                                               {38, 21}, {37, 22}, {39, 20}, {42, 19}};
  for (auto [length, column] : cases) EXPECT_EQ(barColumn(length), column) << length;
}

TEST(Bars, BarFillsTheRowInBarColoursAndRestoresNormal) {
  testing::TestPlatform tp;
  tp.platform.colors = ColorRoles{7, 14, 4, 7, 1, 4};
  useNormalColors(tp.platform);
  showBar(tp.platform, 25, std::string(39, 'x'));
  // 39 characters start at column 20, so 19 blanks precede them and 22 follow, 80 in all.
  EXPECT_EQ(tp.row(25), std::string(19, ' ') + std::string(39, 'x') + std::string(22, ' '));
  EXPECT_EQ(tp.attr(25, 1), attributeOf(4, 7));
  EXPECT_EQ(tp.attr(25, 80), attributeOf(4, 7));
  EXPECT_EQ(tp.platform.console.foreground(), 7);
  EXPECT_EQ(tp.platform.console.background(), 1);
  clearKeyBar(tp.platform);
  EXPECT_EQ(tp.row(25), std::string(80, ' '));
  EXPECT_EQ(tp.attr(25, 40), attributeOf(7, 1));
}

TEST(Bars, ValueColoursAreTheValueColourOnTheBackground) {
  testing::TestPlatform tp;
  tp.platform.colors = ColorRoles{0, 1, 15, 7, 7, 0};
  useValueColors(tp.platform);
  EXPECT_EQ(tp.platform.console.foreground(), 1);
  EXPECT_EQ(tp.platform.console.background(), 7);
}

TEST(Bars, WarningAndMarkerColoursBlink) {
  // 31 is 15 plus 16 for blinking: 0x80 for the blink, 0x10 for background 1 and 0x0F for the
  // foreground make 0x9F.
  EXPECT_EQ(attributeOf(31, 1), 0x80 | 0x10 | 0x0F);
  EXPECT_EQ(attributeOf(23, 1), 0x80 | 0x10 | 0x07);
}

}  // namespace
}  // namespace suite
