#include "suite/bars.h"

#include <gtest/gtest.h>

#include <string>

#include "suite/testing/test_platform.h"

namespace suite {
namespace {

TEST(Bars, StartColumnRoundsHalvesToEven) {
  const std::pair<std::size_t, int> cases[] = {{25, 28}, {50, 15}, {52, 14}, {18, 31},
                                               {38, 21}, {37, 22}, {39, 20}, {42, 19}};
  for (auto [length, column] : cases) EXPECT_EQ(barColumn(length), column) << length;
}

TEST(Bars, BarFillsTheRowInBarColoursAndRestoresNormal) {
  testing::TestPlatform tp;
  tp.platform.colors = ColorRoles{7, 14, 4, 7, 1, 4};
  useNormalColors(tp.platform);
  showBar(tp.platform, 25, std::string(39, 'x'));
  EXPECT_EQ(tp.row(25), std::string(19, ' ') + std::string(39, 'x') + std::string(22, ' '));
  EXPECT_EQ(tp.attr(25, 1), attributeOf(4, 7));
  EXPECT_EQ(tp.attr(25, 80), attributeOf(4, 7));
  EXPECT_EQ(tp.platform.console.foreground(), 7);
  EXPECT_EQ(tp.platform.console.background(), 1);
  clearKeyBar(tp.platform);
  EXPECT_EQ(tp.row(25), std::string(80, ' '));
  EXPECT_EQ(tp.attr(25, 40), attributeOf(7, 1));
}

TEST(Bars, WarningAndMarkerColoursBlink) {
  EXPECT_EQ(attributeOf(31, 1), 0x80 | 0x10 | 0x0F);
  EXPECT_EQ(attributeOf(23, 1), 0x80 | 0x10 | 0x07);
}

TEST(Bars, WaitKeyAppliesTheProgramKeyAndPauseEndsOnAKey) {
  testing::TestPlatform tp;
  std::vector<Key> seen;
  tp.platform.programKey = [&](Key key) { seen.push_back(key); };
  tp.terminal.keys({keys::kAltQ, Key::character('a')});
  EXPECT_EQ(waitKey(tp.platform), keys::kAltQ);
  EXPECT_EQ(waitAnyKey(tp.platform), Key::character('a'));
  EXPECT_EQ(seen, std::vector<Key>{keys::kAltQ});

  tp.terminal.wait(1000).key(Key::character('z')).key(Key::character('n'));
  pause(tp.platform, 3);
  EXPECT_EQ(tp.terminal.elapsedMs(), 1000);  // the key ended the pause early and was consumed
  EXPECT_EQ(waitKey(tp.platform), Key::character('n'));
  pause(tp.platform, 3);  // no key: the whole pause passes
  EXPECT_EQ(tp.terminal.elapsedMs(), 4000);
  tp.terminal.wait(3000).key(Key::character('k'));
  pause(tp.platform, 3);  // a wait as long as the pause leaves the next key for later
  EXPECT_EQ(waitKey(tp.platform), Key::character('k'));
}

TEST(Bars, KeyWaitAfterTheScriptFailsLoudly) {
  testing::TestPlatform tp;
  tp.platform.console.writeAt(5, 10, "last screen");
  EXPECT_THROW(waitKey(tp.platform), testing::ScriptExhausted);
  EXPECT_NE(tp.terminal.lastScreen().find("last screen"), std::string::npos);
}

}  // namespace
}  // namespace suite
