/*
 * Plays the "C" (change top data) dialogue of the logbook against a scripted terminal and checks
 * both the screen and the stored profile. Keys and callbacks are queued first and nothing happens
 * until run(1), so the expectations inside then() are evaluated during that run, at their place
 * among the keys. The final Esc leaves the logbook, after which pl.dat is compared byte for byte
 * or read back through savedProfile().
 */
#include <gtest/gtest.h>

#include "logbook/tests/sample_logbook.h"
#include "suite/input/key.h"

namespace logbook {
namespace {

using ChangeTopData = SampleLogbookTest;

using suite::keys::kEsc;

TEST_F(ChangeTopData, ItemZeroAndRefusedNumbersChangeNothing) {
  const std::string before = tp.readFile("pl.dat");
  tp.terminal.type("C").then([&] {
    EXPECT_EQ(tp.text(20, 10, 34), "Change data in which field (1-12):");
    EXPECT_EQ(tp.row(25), std::string(80, ' '));
    EXPECT_EQ(tp.row(19), std::string(80, ' '));
  });
  // 13 and -1 are refused and the question stays open, while 0 closes it and brings the hours grid
  // back.
  tp.terminal.type("13\r-1\r0\r").then([&] {
    EXPECT_EQ(tp.text(17, 25, 32), "PILOT HOURS - ENTER FLIGHT HOURS");
  });
  tp.terminal.key(kEsc);
  run(1);
  // One beep for 13 and one for -1; the zero is a quiet way out.
  EXPECT_EQ(tp.terminal.beeps(), 2);
  EXPECT_EQ(tp.readFile("pl.dat"), before);
}

TEST_F(ChangeTopData, EscAtAPromptKeepsTheItem) {
  const std::string before = tp.readFile("pl.dat");
  tp.terminal.type("C1\r").then([&] { EXPECT_EQ(tp.text(20, 10, 14), "Correct name: "); });
  // The first Esc gives up the name prompt, the second leaves the logbook.
  tp.terminal.keys({kEsc, kEsc});
  run(1);
  EXPECT_EQ(tp.readFile("pl.dat"), before);
}

TEST_F(ChangeTopData, TextsAndDatesAreStoredInTheirItems) {
  // The comma comes back as a space, which is why two spaces follow DOE below: pl.dat separates
  // its items with commas, so one inside a name would split it.
  tp.terminal.type("C1\rJANE DOE, ATP\r");
  tp.terminal.type("C5\r").then([&] {
    EXPECT_EQ(tp.text(20, 10, 46), "Correct biennial date - enter in form MM-DD-YY");
    EXPECT_EQ(tp.text(21, 48, 8), "? -  -  ");
  });
  tp.terminal.type("121587Y").then([&] {
    EXPECT_EQ(tp.text(4, 25, 25), "JANE DOE  ATP            ");
    EXPECT_EQ(tp.text(8, 25, 8), "12-15-87");
    EXPECT_EQ(tp.attr(8, 25), suite::attributeOf(31, 1));
  });
  tp.terminal.type("C8\rCOMMERCIAL\r");
  tp.terminal.key(kEsc);
  run(1);
  const LogbookProfile saved = savedProfile();
  // Item n on the screen is element n - 1 here: C1 fills [0], C5 fills [4] and C8 fills [7].
  EXPECT_EQ(saved.pilotProfile[0], "JANE DOE  ATP");
  EXPECT_EQ(saved.pilotProfile[4], "12-15-87");
  EXPECT_EQ(saved.pilotProfile[7], "COMMERCIAL");
  EXPECT_EQ(saved.pilotProfile[1], "1 RUNWAY RD");
}

TEST_F(ChangeTopData, NightLandingsAboveTwentyAreDroppedAndZeroOrLessIsStored) {
  tp.terminal.type("C11\r122089Y").then([&] {
    EXPECT_EQ(tp.row(20), std::string(9, ' ') + "Night landing date - 12-20-89" + std::string(42, ' '));
    EXPECT_EQ(tp.text(22, 10, 25), "Number of night landings:");
  });
  // 21 is over the limit, so the date already confirmed for it is discarded too; 12-20-89 must not
  // turn up in any slot below.
  tp.terminal.type("21\r");
  tp.terminal.type("C11\r122189Y0\r").then([&] {
    EXPECT_EQ(tp.text(7, 59, 14), "12-21-89   0.0");
    // A stored entry goes in at the bottom and moves the others up, so 11-01-89 now stands in the
    // top row.
    EXPECT_EQ(tp.text(5, 59, 14), "11-01-89   2.0");
  });
  // Only the upper limit applies: a negative count is kept as typed.
  tp.terminal.type("C11\r122289Y-2\r");
  tp.terminal.key(kEsc);
  run(1);
  const LogbookProfile saved = savedProfile();
  // Two stored entries have pushed the two oldest landing dates out of slots 0 to 2. Slots 3 to 5
  // belong to the IFR entries and stay as they were.
  EXPECT_EQ(saved.currencyDates, (std::array<std::string, 6>{"12-01-89", "12-21-89", "12-22-89", "09-01-89",
                                                             "10-01-89", "11-01-89"}));
  EXPECT_EQ(saved.currencyValues, (std::array<float, 6>{3, 0, -2, 2001.5F, 3002, 1001}));
}

TEST_F(ChangeTopData, IfrEntryPacksApproachesAndHours) {
  tp.terminal.type("C12\r121089Y2\r").then([&] { EXPECT_EQ(tp.text(23, 10, 20), "Number of IFR hours:"); });
  tp.terminal.type("1.5\r").then([&] { EXPECT_EQ(tp.text(13, 59, 19), "12-10-89   2    1.5"); });
  tp.terminal.key(kEsc);
  run(1);
  const LogbookProfile saved = savedProfile();
  EXPECT_EQ(saved.currencyDates[5], "12-10-89");
  // Approaches times 1000 plus hours: 2 x 1000 + 1.5 = 2001.5.
  EXPECT_EQ(saved.currencyValues[5], 2001.5F);
  EXPECT_EQ(saved.currencyDates[3], "10-01-89");
  EXPECT_EQ(saved.currencyValues[3], 3002.0F);
}

TEST_F(ChangeTopData, IfrEntryOverItsLimitsIsDroppedWhole) {
  // Eleven approaches: the hours are not asked. Twenty-one hours, or
  // negative hours (which would read back as another entry): dropped.
  for (const char* typed : {"11\r", "2\r21\r", "2\r-1.5\r"}) {
    const std::string before = tp.readFile("pl.dat");
    tp.terminal.type("C12\r121089Y").type(typed).key(kEsc);
    run(1);
    EXPECT_EQ(tp.readFile("pl.dat"), before) << typed;
  }
}

}  // namespace
}  // namespace logbook
