/*
 * Plays whole exports against a scripted terminal and a scripted printer, then compares the bytes
 * left on the paper and the screens met on the way. A test writes its library files, queues keys,
 * pauses and checks on the terminal, and only then calls runExport, which plays the queue in
 * order. Checks given to then() therefore see the program in the middle of its run, while those
 * after runExport see the finished paper. The closing test needs no program and checks how printer
 * status bits become failure numbers.
 */
#include "libexport/screens/printed_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "libexport/tests/export_fixture.h"
#include "suite/devices/printer.h"
#include "suite/program/failures.h"
#include "suite/text/formats.h"

namespace libexport {
namespace {

namespace status = suite::printer_status;

// Stands alone on a line ahead of the heading of each printed page, which is why the line counts
// below begin with 1U.
constexpr const char* kProbe = ".\r\n";

// The date is a literal, so the comparison holds only while the test clock stands on that day.
// "Date: 12-25-1989" is 16 characters and 53 blanks follow, which puts "Page:" at offset 69, the
// offset the airport test cuts at.
std::string vorHeading(int page) {
  return std::string(29, ' ') + "Aviscribe Library eXport\r\n" + "Date: 12-25-1989" + std::string(53, ' ') +
         "Page: " + std::to_string(page) + " \r\n\r\n" +
         "VOR   City      State   Latitude    Longitude   Freq     MagV   Elev    DME\r\n" +
         std::string(78, '=') + "\r\n\r\n";
}

// The pages of what was printed, split at the form feeds.
std::vector<std::string> pagesOf(const std::string& paper) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t feed = paper.find('\f'); feed != std::string::npos; feed = paper.find('\f', start)) {
    pages.push_back(paper.substr(start, feed - start));
    start = feed + 1;
  }
  // The rest after the last form feed is kept even when it is empty. Paper of two ended pages thus
  // gives three pieces, the last of them "", and a test can tell whether the report closed with a
  // form feed.
  pages.push_back(paper.substr(start));
  return pages;
}

// AAX, ABX, ... AZX, BAX, ...
std::vector<std::string> numberedVors(int count) {
  std::vector<std::string> idents;
  for (int k = 0; k < count; ++k) {
    // Index 22 gives AWX and index 26 gives BAX, so the idents are distinct and already in
    // alphabetical order. The first letter stays within A to Z up to a count of 676.
    const std::string ident = {static_cast<char>('A' + k / 26), static_cast<char>('A' + k % 26), 'X'};
    idents.push_back(ident);
  }
  return idents;
}

class PrintedReportTest : public ExportTest {
 protected:
  suite::testing::ScriptedPrinter& printer() { return tp.printers.printer(); }
  void writeVors(int count) {
    std::vector<LibraryEntry> entries;
    // The entries differ in nothing but the ident, so the first letter of a line is enough to
    // count them.
    for (const std::string& ident : numberedVors(count))
      entries.push_back(entryOf(SampleVor{ident, "CITY", "CO", 39.5F, 104.5F, 1790, -8, 'Y', 5000}));
    writeLibrary(tp, LibraryKind::vorLibrary, entries);
  }
  // Alt-X with the printer output, past the disk file's closing pause. The
  // report looks for a key before every entry and drops all but Esc: unless
  // the keys that follow are for the printing, it finds none.
  void print(bool keysWhilePrinting = false) {
    tp.terminal.key(kAltX).wait(3000);
    if (!keysWhilePrinting) tp.terminal.idlePolls(1000);
  }
  // Entries printed on a page: their lines start at column 1 with a letter.
  static int entriesOn(const std::string& page, char first) {
    // A heading line that starts with the same letter is counted too. The VOR heading has none
    // with an A, but the airport heading has two, which its test adds to the expected number.
    int count = 0;
    for (const std::string& line : linesOf(page)) count += !line.empty() && line[0] == first ? 1 : 0;
    return count;
  }
};

// DEN is written first and ABQ expected first, so the paper must be in ident order. The values
// show the conversions: 106.8 degrees becomes 106.48.00 because 0.8 of a degree is 48 minutes, and
// frequency code 1320 becomes 113.2.
TEST_F(PrintedReportTest, AVorReportByteForByte) {
  writeLibrary(tp, LibraryKind::vorLibrary,
               {entryOf(SampleVor{"DEN", "DENVER", "CO", 39.75F, 104.5F, 1790, -8, 'Y', 5452}),
                entryOf(SampleVor{"ABQ", "ALBUQUERQU", "NM", 35.0F, 106.8F, 1320, -13, 'N', 5749})});
  choose(1, field::kVorChoice);
  print();
  thenQuit();
  EXPECT_EQ(runExport(), 0);
  const std::string gap = "   ";
  EXPECT_EQ(printer().paper, kProbe + vorHeading(1) + "ABQ" + gap + "ALBUQUERQU" + gap + "NM" + gap +
                                 "35.00.00 " + gap + "106.48.00" + gap + "113.2  " + gap + "-13" + gap +
                                 "5749 " + gap + "NO \r\n\r\n" + "DEN" + gap + "DENVER    " + gap + "CO" +
                                 gap + "39.45.00 " + gap + "104.30.00" + gap + "117.9  " + gap + "-8 " + gap +
                                 "5452 " + gap + "YES\r\n\r\n\f");
  EXPECT_EQ(printer().reportsEnded, 1);
}

TEST_F(PrintedReportTest, AnAirportPageEndsAfterItsFifteenthEntry) {
  writeLibrary(tp, LibraryKind::airportLibrary, numberedAirports(16));
  print();
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  thenQuit();
  runExport();
  const std::vector<std::string> pages = pagesOf(printer().paper);
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(pages[0].substr(0, 3), kProbe);
  // One probe line, seven heading lines and three lines for each of the 15 airports make 53 lines.
  EXPECT_EQ(linesOf(pages[0]).size(), 1U + 7U + 15U * 3U);
  EXPECT_EQ(linesOf(pages[0])[4], "Airport       City      State   Latitude   Longitude    Elev    MagV");
  EXPECT_EQ(entriesOn(pages[0], 'A'), 15 + 2);  // two heading lines start with an A
  EXPECT_EQ(pages[1].substr(0, 3), kProbe);
  EXPECT_EQ(linesOf(pages[1])[2].substr(69), "Page: 2 ");
  EXPECT_EQ(linesOf(pages[1])[8].substr(0, 12), "A9          ");  // A1, A10 to A16, A2 to A8 went first
  EXPECT_EQ(linesOf(pages[1])[9], "118.325    118.975               8000     YES     YES     YES      YES");
  EXPECT_EQ(pages[2], "");
}

// A VOR entry takes two lines, its text and a blank one, so more fit on a page than airports do.
// With 23 entries exactly one is left for the second page.
TEST_F(PrintedReportTest, AVorPageHoldsTwentyTwoEntries) {
  writeVors(23);
  choose(1, field::kVorChoice);
  print();
  thenQuit();
  runExport();
  const std::vector<std::string> pages = pagesOf(printer().paper);
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(entriesOn(pages[0], 'A'), 22);
  EXPECT_EQ(pages[1].substr(0, 3 + vorHeading(2).size()), kProbe + vorHeading(2));
  EXPECT_EQ(entriesOn(pages[1], 'A'), 1);
}

// With no entries there is still a probe line, a heading and the closing form feed, hence two
// pieces.
TEST_F(PrintedReportTest, AnEmptyReportIsItsFirstHeading) {
  print();
  thenQuit();
  runExport();
  EXPECT_EQ(pagesOf(printer().paper).size(), 2U);
  EXPECT_EQ(linesOf(pagesOf(printer().paper)[0]).size(), 1U + 7U);
}

TEST_F(PrintedReportTest, APrinterNotReadyAsksAndAbortEndsWithoutAFormFeed) {
  writeVors(3);
  choose(1, field::kVorChoice);
  printer().readyStatus = status::kReady | status::kOutOfPaper;
  print(true);
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 32, 15), "Printer Problem");
    EXPECT_EQ(tp.attr(1, 1), bar());
    EXPECT_EQ(tp.text(12, 35, 9), "Try again");
    EXPECT_EQ(tp.text(13, 35, 5), "Abort");
    EXPECT_EQ(tp.text(25, 33, 14), "Make Selection");
    EXPECT_EQ(tp.terminal.beeps(), 1);
  });
  // The beeps go from 1 to 3 over these two keys: x is neither choice, and t finds the printer
  // still out of paper.
  tp.terminal.type("xt");
  tp.terminal.then([&] { EXPECT_EQ(tp.terminal.beeps(), 3); }).type("a");
  tp.terminal.then([&] { EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport"); });
  print(true);
  tp.terminal.key(suite::keys::kEsc);
  print(true);
  // The status has to change before T is played, so that the new try finds a ready printer.
  tp.terminal.then([&] { printer().readyStatus = status::kReady; }).type("T").idlePolls(1000);
  thenQuit();
  runExport();
  // Three exports were started and each ended its report, but only the last put a form feed on the
  // paper. The two aborted ones left no entries either.
  EXPECT_EQ(pagesOf(printer().paper).size(), 2U);
  EXPECT_EQ(entriesOn(printer().paper, 'A'), 3);
  EXPECT_EQ(printer().reportsEnded, 3);
}

TEST_F(PrintedReportTest, EscOffersToStop) {
  writeVors(30);
  choose(1, field::kVorChoice);
  print(true);
  tp.terminal.type("q").key(suite::keys::kEsc).type("x");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 32, 16), "Printing Stopped");
    EXPECT_EQ(tp.text(10, 30, 8), "Continue");
    EXPECT_EQ(tp.text(11, 30, 5), "Abort");
  });
  // The report looks for a key once an entry, so 40 empty polls outlast the 30 entries and the
  // next keys cannot fall into this report.
  tp.terminal.idlePolls(40);
  print(true);
  tp.terminal.key(suite::keys::kEsc).type("c");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(10, 33, 15), "Printing Report");
    EXPECT_EQ(tp.text(12, 25, 35), "Press Esc if you must stop printing");
    EXPECT_EQ(tp.text(1, 70, 3), " 1 ");
  });
  tp.terminal.key(suite::keys::kEsc).type("A");
  thenQuit();
  runExport();
  const std::vector<std::string> pages = pagesOf(printer().paper);
  // The first report whole on its two pages; the second stopped after its first entry, with its form feed.
  ASSERT_EQ(pages.size(), 4U);
  EXPECT_EQ(entriesOn(pages[0], 'A'), 22);
  // Entries 23 to 30 are AWX to AZX and BAX to BDX, four with each letter, so both letters have to
  // be counted.
  EXPECT_EQ(entriesOn(pages[1], 'A') + entriesOn(pages[1], 'B'), 8);
  EXPECT_EQ(entriesOn(pages[2], 'A'), 1);
  EXPECT_EQ(pages[3], "");
}

// A printer that cannot finish the report (a PDF that cannot be named) is
// the printer problem of a printer that fails during it.
TEST_F(PrintedReportTest, APrinterThatCannotFinishTheReportIsReported) {
  writeVors(2);
  choose(1, field::kVorChoice);
  // Only the end of the report fails, so both entries are already on the paper when the message
  // appears.
  printer().endStatus = status::kReady | status::kIoError;
  print();
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), suite::textField("Device I/O error - check printer", 80));
    EXPECT_EQ(printer().reportsEnded, 1);
    EXPECT_EQ(entriesOn(printer().paper, 'A'), 2);
  });
  tp.terminal.wait(2500).type("x");
  thenQuit();
  runExport();
}

TEST_F(PrintedReportTest, APrinterFailingMidReportIsReportedAndTheNextExportWorks) {
  writeVors(5);
  choose(1, field::kVorChoice);
  printer().failAfter = 600;
  print();
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(1), suite::textField("Printer problem - please fix and restart", 80));
    EXPECT_EQ(tp.text(4, 1, 25), "Press any key to continue");
    EXPECT_EQ(printer().reportsEnded, 1);
  });
  tp.terminal.wait(2500).type("x");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.text(1, 28, 24), "Aviscribe Library eXport");
    // Both resets belong in the script because the same runExport goes on to the second export.
    // Without the clear, entries of the broken report would be counted with the five of the whole
    // one.
    printer().failAfter = -1;
    printer().paper.clear();
  });
  print();
  thenQuit();
  runExport();
  const std::vector<std::pair<int, int>> alarm(3, {4000, 5});
  const std::vector<std::pair<int, int>> tones = tp.terminal.tones();
  // Two tones come before the alarm and two after it, so the alarm is the three from index 2 to 4.
  ASSERT_EQ(tones.size(), 2U + 3U + 2U);
  const std::vector<std::pair<int, int>> fired(tones.begin() + 2, tones.begin() + 5);
  EXPECT_EQ(fired, alarm);
  EXPECT_EQ(entriesOn(printer().paper, 'A'), 5);
  EXPECT_FALSE(tp.exists("avlx.$$$"));
}

// Out of paper goes before a time-out reported with it: both bits together give 27, not 24.
TEST(PrinterFailures, EachStatusGivesItsFailure) {
  EXPECT_EQ(suite::printerFailure(status::kOutOfPaper | status::kTimeOut), 27);
  EXPECT_EQ(suite::printerFailure(status::kTimeOut), 24);
  EXPECT_EQ(suite::printerFailure(status::kIoError), 57);
  EXPECT_EQ(suite::printerFailure(0x02), 25);
}

}  // namespace
}  // namespace libexport
