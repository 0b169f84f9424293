/*
 * Drives the on-screen listing through the scripted terminal: a library and the display are chosen
 * on the form, Alt-X opens the listing, and queued checks read the screen between page keys. The
 * whole script is laid down before runExport plays it. Leaving the listing brings back the form,
 * which the tests recognise by its title.
 */
#include <gtest/gtest.h>

#include "libexport/tests/export_fixture.h"
#include "suite/text/formats.h"

namespace libexport {
namespace {

namespace keys = suite::keys;

class ListingTest : public ExportTest {
 protected:
  // choose returns the field the bar moves to, and the second call needs it as its starting point.
  // Any library other than the VOR one selects the airport field.
  void list(LibraryKind library) {
    const int libraryField = library == LibraryKind::vorLibrary ? field::kVorChoice : field::kAirportChoice;
    const int next = choose(1, libraryField);
    choose(next, field::kDisplayChoice);
    tp.terminal.key(kAltX);
  }
  // The names at the start of each airport entry on the screen.
  std::vector<std::string> airportsShown() {
    std::vector<std::string> names;
    for (int row = 3; row <= 24; ++row) {
      // An airport takes three rows: its name, its frequencies and a blank. The test for A skips
      // the other two, and the name is cut at its first blank.
      const std::string name = tp.text(row, 3, 12);
      if (name[0] == 'A') names.push_back(name.substr(0, name.find(' ')));
    }
    return names;
  }
  void expectPage(std::vector<std::string> names) {
    // The names are captured by value because the check runs during runExport, long after this
    // call has returned.
    tp.terminal.then([this, names] {
      EXPECT_EQ(airportsShown(), names);
      EXPECT_EQ(tp.text(25, 30, 19), "PgDn    PgUp    Esc");
    });
  }
};

// Seven entries of three rows start at row 3, which puts A7 at 3 + 6 * 3 = 21. The order is by
// number here, so A10 follows A9. PgUp on the third page goes back to the first, not the second.
TEST_F(ListingTest, AirportsSevenAPageInLibraryOrder) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(15));
  list(LibraryKind::airportLibrary);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), "  Airport       City      State   Latitude   Longitude    Elev    MagV          ");
    EXPECT_EQ(tp.row(2), "  ATIS       Twr/Uni    LOC        RW    IFR App    ILS    Lights   Paved       ");
    EXPECT_EQ(tp.attr(1, 80), bar());
    EXPECT_EQ(tp.text(3, 1, 31), "  A1            CITY         CO");
    EXPECT_EQ(tp.attr(3, 3), value());
    EXPECT_EQ(tp.text(4, 1, 20), "  118.325    118.975");
    EXPECT_EQ(tp.row(5), std::string(80, ' '));
    EXPECT_EQ(tp.text(21, 3, 3), "A7 ");
  });
  expectPage({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
  tp.terminal.key(keys::kPgDn);
  expectPage({"A8", "A9", "A10", "A11", "A12", "A13", "A14"});
  tp.terminal.key(keys::kPgDn);
  expectPage({"A15"});
  tp.terminal.key(keys::kPgUp);
  expectPage({"A1", "A2", "A3", "A4", "A5", "A6", "A7"});
  // None of these four keys works in a listing, so each gives a beep and the page stays.
  tp.terminal.type("x\r").key(kAltQ).key(kAltX);
  tp.terminal.then([&] { EXPECT_EQ(tp.terminal.beeps(), 4); });
  // From the first page, two PgDn reach the last page and the third leaves the listing.
  tp.terminal.keys({keys::kPgDn, keys::kPgDn, keys::kPgDn});
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  thenQuit();
  EXPECT_EQ(runExport(), 0);
}

// Every third VOR is in New Mexico, which leaves 30 of the 45 for a limit of CO. ACX is one of
// those left out, so ADX follows ABX without a gap.
TEST_F(ListingTest, VorsTwentyAPageAndOnlyThoseThatPass) {
  std::vector<LibraryEntry> entries;
  for (int k = 0; k < 45; ++k) {
    const std::string ident = {static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26), 'X'};
    entries.push_back(
        entryOf(SampleVor{ident, "CITY", k % 3 == 2 ? "NM" : "CO", 39.5F, 104.5F, 1790, -8, 'Y', 5000}));
  }
  writeLibrary(tp, LibraryKind::vorLibrary, entries);
  const int next = choose(1, field::kVorChoice);
  typeLimits(choose(next, field::kDisplayChoice), "CO", "", "", "", "");
  tp.terminal.key(kAltX);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), "  VOR   City      State   Latitude    Longitude   Freq     MagV   Elev    DME   ");
    EXPECT_EQ(tp.row(2), std::string(80, ' '));
    EXPECT_EQ(tp.row(3),
              suite::textField(
                  "  AAX   CITY         CO   39.30.00    104.30.00   117.9     -8    5000    YES", 80));
    EXPECT_EQ(tp.text(4, 3, 3), "ABX");
    EXPECT_EQ(tp.text(5, 3, 3), "ADX");
    // The twentieth has k = 28, which is B and C, and stands in row 3 + 19 = 22. The next page
    // starts at k = 30, BEX, and its ten entries end in row 12.
    EXPECT_EQ(tp.text(22, 3, 3), "BCX");  // the twentieth of those in Colorado
    EXPECT_EQ(tp.row(23), std::string(80, ' '));
  });
  tp.terminal.key(keys::kPgDn);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(3, 3, 3), "BEX");
    EXPECT_EQ(tp.text(12, 3, 3), "BRX");
    EXPECT_EQ(tp.row(13), std::string(80, ' '));
  });
  tp.terminal.key(keys::kPgDn);
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  thenQuit();
  runExport();
}

// A listing without entries still shows its headings and waits for a key, and PgDn leaves it as on
// a last page.
TEST_F(ListingTest, AnEmptyLibraryShowsAnEmptyPage) {
  list(LibraryKind::airportLibrary);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 3, 7), "Airport");
    EXPECT_EQ(tp.row(3), std::string(80, ' '));
    EXPECT_EQ(tp.text(25, 30, 19), "PgDn    PgUp    Esc");
  });
  tp.terminal.key(keys::kPgDn);
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  // The form has kept its choices, so Alt-X alone opens the listing again, this time to test Esc.
  tp.terminal.key(kAltX).key(keys::kEsc);
  thenQuit();
  runExport();
  EXPECT_EQ(tp.terminal.beeps(), 0);
}

}  // namespace
}  // namespace libexport
