/*
 * Checks the text layout shared by the reports and listings: page headings, the lines of an entry
 * and the heading rows of the screen. Records are built from finished texts, so conversion of the
 * numbers plays no part, and the expected strings fix the exact columns, including trailing
 * blanks.
 */
#include "libexport/model/report_lines.h"

#include <gtest/gtest.h>

namespace libexport {
namespace {

// The texts go by position: name, city, state, latitude, longitude, elevation and variation for
// the first line, then the eight texts of the second.
ExportRecord airport(std::vector<std::string> texts) {
  return {LibraryKind::airportLibrary, std::move(texts)};
}

// The user library shares the airport heading, whose second row of column titles makes it seven
// lines against six for VORs. Page 12 makes the date line one character longer, as the 53 blanks
// are fixed.
TEST(ReportLines, PageHeadings) {
  const suite::CalendarTime date{1989, 12, 5, 10, 30, 0};
  const std::vector<std::string> airports = pageHeading(LibraryKind::userLibrary, date, 12);
  ASSERT_EQ(airports.size(), 7U);
  EXPECT_EQ(airports[0], std::string(29, ' ') + "Aviscribe Library eXport");
  EXPECT_EQ(airports[1], "Date: 12-05-1989" + std::string(53, ' ') + "Page: 12 ");
  EXPECT_EQ(airports[2], "");
  EXPECT_EQ(airports[3], "Airport       City      State   Latitude   Longitude    Elev    MagV");
  EXPECT_EQ(airports[4], "ATIS       Twr/Uni    LOC        RW    IFR App    ILS    Lights   Paved");
  EXPECT_EQ(airports[5], std::string(78, '='));
  EXPECT_EQ(airports[6], "");
  const std::vector<std::string> vors = pageHeading(LibraryKind::vorLibrary, date, 1);
  ASSERT_EQ(vors.size(), 6U);
  EXPECT_EQ(vors[3], "VOR   City      State   Latitude    Longitude   Freq     MagV   Elev    DME");
  // One more than pageHeading returns for the same library, which agrees with the probe line
  // printed above a heading.
  EXPECT_EQ(headingLines(LibraryKind::airportLibrary), 8);
  EXPECT_EQ(headingLines(LibraryKind::vorLibrary), 7);
}

TEST(ReportLines, EntryLinesPutEachTextInItsColumn) {
  const ExportRecord denver = airport({"DENVER INTL", "DENVER", "CO", "39.51.42", "104.40.23", "5431", "-8",
                                       "125.6", "133.3", "111.55", "16000", "YES", "YES", "YES", "YES"});
  EXPECT_EQ(
      entryLines(denver),
      (std::vector<std::string>{"DENVER INTL   DENVER       CO   39.51.42   104.40.23    5431     -8 ",
                                "125.6      133.3      111.55     16000    YES     YES     YES      YES"}));
  // The record holds the DME text before the elevation, but the line shows the elevation first.
  // Swapping them in the record would swap the columns.
  const ExportRecord vor{LibraryKind::vorLibrary,
                         {"DEN", "DENVER    ", "CO", "39.48.44", "104.39.38", "117.9", "-8", "YES", "5433"}};
  EXPECT_EQ(entryLines(vor),
            std::vector<std::string>{
                "DEN   DENVER       CO   39.48.44    104.39.38   117.9     -8    5433    YES"});
}

// Names are cut to 12, cities to 10 and states to 2 characters, while numbers keep all their
// digits even where they are wider than usual, like -32768.
TEST(ReportLines, NamesAreCutAndNumbersRunOn) {
  const ExportRecord shemya =
      airport({"EARECKSON AIR STATION", "SHEMYA ISLAND", "AKX", "52.42.43", "-174.06.84", "-32768", "-150",
               "", "", "", "10000", "NO", "NO", "YES", "YES"});
  EXPECT_EQ(entryLines(shemya)[0], "EARECKSON AI  SHEMYA ISL   AK   52.42.43   -174.06.84   -32768   -150");
  // A number that would reach the next column pushes it on past one blank.
  const ExportRecord far = airport({"FAR", "FAR", "XX", "12345.35.98", "104.00.00", "1", "0", "", "", "", "0",
                                    "UKN", "UKN", "UKN", "UKN"});
  // The latitude starts at offset 32 and its 11 characters end at 43, just where the longitude
  // should start. The longitude moves to 44, and the gap after it shrinks from four blanks to
  // three, so the elevation is back at offset 56.
  EXPECT_EQ(entryLines(far)[0].substr(32), "12345.35.98 104.00.00   1        0  ");
}

// Two blanks of margin come before the titles, and blanks fill the row to 80 columns, so writing
// it covers the whole row.
TEST(ReportLines, ListingHeadingsAreWholeRows) {
  EXPECT_EQ(listingHeadings(LibraryKind::airportLibrary),
            (std::vector<std::string>{
                "  Airport       City      State   Latitude   Longitude    Elev    MagV          ",
                "  ATIS       Twr/Uni    LOC        RW    IFR App    ILS    Lights   Paved       "}));
  EXPECT_EQ(listingHeadings(LibraryKind::vorLibrary),
            std::vector<std::string>{
                "  VOR   City      State   Latitude    Longitude   Freq     MagV   Elev    DME   "});
}

}  // namespace
}  // namespace libexport
