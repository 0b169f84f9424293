/*
 * Checks the text and colours of the logbook screen for a given profile. SetUp queues a callback
 * that copies the console when the program first waits for a key, and showScreen then queues Esc
 * and runs the program to its end. The assertions read that copy, never the live console. Dates
 * are judged against the suite date in state, so a test that needs another date sets it before
 * showScreen.
 */
#include <gtest/gtest.h>

#include "logbook/tests/logbook_fixture.h"

namespace logbook {
namespace {

namespace keys = suite::keys;

class LogbookScreenTest : public LogbookTest {
 protected:
  // Shows the logbook screen of profile and leaves with Esc.
  void showScreen(const LogbookProfile& profile) {
    writeProfile(profile);
    tp.terminal.key(keys::kEsc);
    runLogbook();
  }
  // Rows and cells of the screen as it was shown.
  std::string row(int r) const { return screen.rowText(r); }
  // Cells count from 1, while the strings from row() count from 0: the text at offset 55 of row(8)
  // is the cell at column 56.
  std::uint8_t attr(int r, int c) const { return screen.cell(r, c).attr; }

  void SetUp() override {
    // This has to be queued before the Esc of showScreen, or the program would leave before the
    // screen is copied. It is queued once, so a test can call showScreen only once.
    tp.terminal.then([&] { screen = tp.platform.console; });
  }
  suite::Console screen;
};

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST_F(LogbookScreenTest, DrawsProfileCurrencyAndHoursInPlace) {
  showScreen(samplePilot());
  EXPECT_EQ(row(1), padded(std::string(27, ' ') + "P I L O T   L O G B O O K"));
  EXPECT_EQ(row(4), padded("1.  Pilot name........: ALEX MORGAN                   11. NIGHT LANDINGS"));
  EXPECT_EQ(row(5), padded("2.  Street............: 1420 RUNWAY LANE                  10-01-89   2.0"));
  EXPECT_EQ(row(7), padded("4.  Telephone.........: 303-555-0142" + std::string(32, ' ') + " 0.0"));
  // The three landing entries add up to 2 + 1 + 0 = 3.0, and the oldest, 10-01-89, is 85 days
  // before the suite date.
  EXPECT_EQ(row(8), padded("5.  Biennial date.....: 06-15-88                       90 DAY TOTAL: 3.0"));
  EXPECT_EQ(row(10),
            padded("7.  Class.............: SECOND                        12. IFR       APR  HOURS"));
  EXPECT_EQ(row(11), padded("8.  License type......: PRIVATE                           08-15-89   3    2.5"));
  EXPECT_EQ(row(13), padded("10. Expiration date...: 12-31-90                          12-01-89   3   10.0"));
  // Sums the packed entries part by part: 3 + 2 + 3 = 8 approaches and 2.5 + 1.5 + 10.0 = 14.0
  // hours.
  EXPECT_EQ(row(14), padded(std::string(55, ' ') + "6 MO. TOTAL:  8   14.0"));
  EXPECT_EQ(row(17), padded(std::string(24, ' ') + "PILOT HOURS - ENTER FLIGHT HOURS"));
  const std::string line(80, '\xC4');
  // The joints fall at offsets 24, 40, 56 and 72, the same places as the column dividers in the
  // rows below.
  EXPECT_EQ(row(18), line.substr(0, 24) + "\xC2" + line.substr(0, 15) + "\xC2" + line.substr(0, 15) + "\xC2" +
                         line.substr(0, 15) + "\xC2" + line.substr(0, 7));
  EXPECT_EQ(row(19),
            "     SEL     MEL   OTHER\xB3    DAY   NIGHT\xB3    VFR     IFR\xB3    PIC    DUAL\xB3  TOTAL");
  EXPECT_EQ(row(20),
            "   125.3     0.0     4.5\xB3  120.3     9.5\xB3  110.0    19.8\xB3  100.8    29.0\xB3  129.8");
  EXPECT_EQ(row(21),
            padded("     0.0     0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3"));
  EXPECT_EQ(row(22)[24], '\xC1');
  EXPECT_EQ(row(22)[72], '\xC1');
  EXPECT_EQ(row(25),
            padded(std::string(13, ' ') + "\x1a  \x1b  MAKE ENTRY   Change top data               Esc"));
  EXPECT_EQ(attr(1, 1), bar());
  EXPECT_EQ(attr(25, 80), bar());
  for (int c = 2; c <= 8; ++c) EXPECT_EQ(attr(21, c), bar()) << c;  // the cursor on SEL
  EXPECT_EQ(attr(21, 10), normal());
  // With nothing due and enough currency, the dates and both totals keep the normal colour; the
  // next test turns these same areas to the warning colour.
  for (const auto& [r, c] : {std::pair{8, 25}, {9, 25}, {13, 25}, {8, 56}, {8, 72}, {14, 56}, {14, 74}}) {
    EXPECT_EQ(attr(r, c), normal()) << r << "," << c;
  }
}

TEST_F(LogbookScreenTest, WarnsOfDueDatesAndShortCurrency) {
  LogbookProfile p = samplePilot();
  // One day more than two years before the suite date. The medical date is left empty, which must
  // warn too, and the expiration date is the day before the suite date.
  p.pilotProfile[kBiennialDate] = "12-24-87";
  p.pilotProfile[kMedicalDate] = "";
  p.pilotProfile[kExpirationDate] = "12-24-89";
  // This is 92 days before the suite date, so its 2 landings drop out of the 90 day total and 1.0
  // remains.
  p.currencyDates[0] = "09-24-89";
  p.currencyDates[3] = "";
  p.currencyValues[3] = 0;
  // The value 3010 stays in place, but without a date it must not count. Only the entry of
  // 09-20-89 is left, which gives 2 approaches and 1.5 hours.
  p.currencyDates[5] = "";
  showScreen(p);
  for (int r : {8, 9, 13}) {
    EXPECT_EQ(attr(r, 1), normal()) << r;
    // Columns 25 and 49 are the two ends of the value field, so the whole field is coloured even
    // where the date is empty, while the label in column 1 stays normal.
    EXPECT_EQ(attr(r, 25), warning()) << r;
    EXPECT_EQ(attr(r, 49), warning()) << r;
  }
  EXPECT_EQ(row(8).substr(55, 17), "90 DAY TOTAL: 1.0");
  for (int c : {56, 68, 72}) EXPECT_EQ(attr(8, c), warning()) << c;
  EXPECT_EQ(row(11).substr(55), "              0    0.0   ");  // an empty IFR slot
  EXPECT_EQ(row(14).substr(55, 22), "6 MO. TOTAL:  2    1.5");
  for (int c : {56, 67, 70, 77}) EXPECT_EQ(attr(14, c), warning()) << c;
  EXPECT_EQ(attr(10, 55), normal());
}

// On today's suite date the dates of the 1990s lie in the past.
TEST_F(LogbookScreenTest, WarnsOfDatesOfThe1990sOnTodaysSuiteDate) {
  state.suiteDate = "12-25-26";
  LogbookProfile p = samplePilot();
  p.pilotProfile[kBiennialDate] = "06-01-26";
  p.pilotProfile[kMedicalDate] = "06-01-98";
  p.pilotProfile[kExpirationDate] = "03-01-99";
  // Compared as bare two-digit years, 99 would lie after 26 and these entries would count. Read as
  // 1999 they are long past, so the total is 1.0 and not 11.0.
  p.currencyDates = {"11-01-99", "12-01-99", "12-20-26", "", "", ""};
  p.currencyValues = {5, 5, 1, 0, 0, 0};
  showScreen(p);
  EXPECT_EQ(attr(8, 25), normal());
  EXPECT_EQ(attr(9, 25), warning());
  EXPECT_EQ(attr(13, 25), warning());
  EXPECT_EQ(row(8).substr(55, 17), "90 DAY TOTAL: 1.0");
  EXPECT_EQ(attr(8, 56), warning());
}

TEST_F(LogbookScreenTest, CutsLongProfileValues) {
  LogbookProfile p = samplePilot();
  // The field holds 25 characters, so TAIL must vanish and the column after the field stay blank.
  p.pilotProfile[kStreet] = std::string(25, 'S') + "TAIL";
  // Dates are cut to 8 characters, which turns 11-02-1989 into 11-02-19; the number beside it must
  // keep its column.
  p.currencyDates[1] = "11-02-1989 FROM ANOTHER TOOL";
  p.currencyDates[4] = "09-20-89XXXXXXXXXXXXXXXXXXXXXXXXXX";
  showScreen(p);
  EXPECT_EQ(row(5).substr(24, 26), std::string(25, 'S') + " ");
  EXPECT_EQ(row(6).substr(55), "   11-02-19   1.0        ");
  EXPECT_EQ(row(12).substr(55), "   09-20-89   2    1.5   ");
}

}  // namespace
}  // namespace logbook
