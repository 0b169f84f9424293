#include "suite/host/color_pairs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "suite/screen/console.h"

namespace suite::host {

void PrintTo(const CellLook& look, std::ostream* out) {
  *out << "pair " << look.pair << (look.bold ? " bold" : "") << (look.blink ? " blink" : "")
       << (look.reverse ? " reverse" : "");
}

void PrintTo(const PairColors& colors, std::ostream* out) {
  *out << "pair " << colors.pair << " = " << colors.foreground << " on " << colors.background;
}

namespace {

struct Drawn {
  int foreground;
  int background;
  CellLook look;
};

// A terminal's colours: the pairs set on it, in order; it refuses the pair
// numbered refusedFrom and every later one.
class Terminal {
 public:
  Terminal(int colors, int pairs, bool canBlink = true, short refusedFrom = 0)
      : pairs_(colors, pairs, canBlink, [this, refusedFrom](const PairColors& set) {
          ++asked;
          if (refusedFrom != 0 && set.pair >= refusedFrom) return false;
          defined.push_back(set);
          return true;
        }) {}

  // Draws each combination in turn and checks its look.
  void expectLooks(const std::vector<Drawn>& cells) {
    for (const Drawn& cell : cells) {
      EXPECT_EQ(pairs_.lookOf(attributeOf(cell.foreground, cell.background)), cell.look)
          << cell.foreground << " on " << cell.background;
    }
  }

  bool everyCombinationPaired() const { return pairs_.everyCombinationPaired(); }

  std::vector<PairColors> defined;
  int asked = 0;

 private:
  ColorPairs pairs_;
};

// The logbook's colours: normal 7 on 1, bar 4 on 7, warning 31 on 1, input marker 23 on 1.
TEST(ColorPairs, EightColorsSetAPairForEachCombinationFirstDrawn) {
  Terminal terminal(8, 64);
  EXPECT_TRUE(terminal.defined.empty());
  terminal.expectLooks({
      {7, 1, {.pair = 1}},
      {4, 7, {.pair = 2}},
      {31, 1, {.pair = 1, .bold = true, .blink = true}},
      {23, 1, {.pair = 1, .blink = true}},
      {14, 1, {.pair = 3, .bold = true}},
      {6, 1, {.pair = 3}},
      {7, 1, {.pair = 1}},
  });
  EXPECT_EQ(terminal.defined, (std::vector<PairColors>{{1, 7, 4}, {2, 1, 7}, {3, 3, 4}}));
}

// Each combination has a pair of its own, numbered from its colours, and a
// pair is set once, when its combination is first drawn.
TEST(ColorPairs, SixteenColorsWithPairsEnoughNumberEveryCombination) {
  Terminal terminal(256, 65536);
  EXPECT_TRUE(terminal.defined.empty());
  terminal.expectLooks({
      {14, 1, {.pair = 31}},
      {31, 4, {.pair = 80, .blink = true}},
      {4, 7, {.pair = 117}},
      {0, 0, {.pair = 1}},
      {15, 7, {.pair = 128}},
      {14, 1, {.pair = 31}},
  });
  EXPECT_EQ(terminal.defined,
            (std::vector<PairColors>{{31, 11, 4}, {80, 15, 1}, {117, 1, 7}, {1, 0, 0}, {128, 15, 7}}));
  EXPECT_EQ(terminal.asked, 5);
}

// Only with the whole table may pair 0 become the terminal's own colours:
// otherwise a combination that finds no pair is drawn in it.
TEST(ColorPairs, OnlyTheWholeTableLeavesPairZeroUnused) {
  const struct {
    int colors;
    int pairs;
    bool unused;
  } cases[] = {{256, 65536, true}, {16, 129, true}, {16, 128, false},
               {16, 64, false},    {8, 64, false},  {0, 0, false}};
  for (const auto& [colors, pairs, unused] : cases) {
    Terminal terminal(colors, pairs);
    EXPECT_EQ(terminal.everyCombinationPaired(), unused) << colors << " colours, " << pairs << " pairs";
  }
}

TEST(ColorPairs, SixteenColorsWithFewPairsKeepTheBrightColours) {
  Terminal terminal(16, 64);
  terminal.expectLooks({{14, 1, {.pair = 1}}, {6, 1, {.pair = 2}}, {31, 4, {.pair = 3, .blink = true}}});
  EXPECT_EQ(terminal.defined, (std::vector<PairColors>{{1, 11, 4}, {2, 3, 4}, {3, 15, 1}}));
}

TEST(ColorPairs, WithoutColoursBrightIsBoldAndABrighterBackgroundOrABlinkReverse) {
  for (const auto& [colors, pairs] : {std::pair{0, 0}, std::pair{8, 1}, std::pair{2, 64}}) {
    Terminal terminal(colors, pairs);
    terminal.expectLooks({
        {7, 1, {}},
        {4, 7, {.reverse = true}},
        {15, 1, {.bold = true}},
        {31, 1, {.bold = true, .blink = true, .reverse = true}},
        {0, 0, {}},
    });
    EXPECT_EQ(terminal.asked, 0) << colors << " colours, " << pairs << " pairs";
  }
}

TEST(ColorPairs, BlinkOnlyWhereTheTerminalCan) {
  Terminal eight(8, 64, false);
  eight.expectLooks({{31, 1, {.pair = 1, .bold = true}}, {23, 1, {.pair = 1}}});
  Terminal sixteen(256, 256, false);
  sixteen.expectLooks({{31, 4, {.pair = 80}}});
  Terminal none(0, 0, false);
  none.expectLooks({{31, 1, {.bold = true, .reverse = true}}, {15, 1, {.bold = true}}});
}

// Two pairs: white on blue and red on white, then the terminal has no more.
TEST(ColorPairs, WhenPairsRunOutASetPairIsSharedElseNoColour) {
  Terminal terminal(8, 3);
  terminal.expectLooks({
      {7, 1, {.pair = 1}},
      {4, 7, {.pair = 2}},
      {1, 7, {.pair = 1, .reverse = true}},  // white on blue reversed
      {0, 7, {.pair = 2}},                   // the background kept
      {15, 1, {.pair = 1, .bold = true}},    // its own colours after all
      {1, 1, {}},                            // a blank must not show text colour
      {2, 4, {.reverse = true}},             // as without colours
      {14, 0, {.bold = true}},
  });
  EXPECT_EQ(terminal.defined.size(), 2U);
  EXPECT_EQ(terminal.asked, 2);
}

TEST(ColorPairs, APairTheTerminalRefusesEndsTheSetting) {
  Terminal terminal(8, 64, true, 2);
  terminal.expectLooks({{7, 1, {.pair = 1}}, {4, 7, {.reverse = true}}, {2, 0, {}}, {7, 1, {.pair = 1}}});
  EXPECT_EQ(terminal.asked, 2);
}

}  // namespace
}  // namespace suite::host
