/*
 * Runs the logbook's print function on scripted keys and compares the printer's bytes with text
 * built by the report model. The script is laid out before run(2) plays it, and idlePolls stands
 * for key checks that find nothing, so a key's place in the script decides after which flight it
 * is read. The then callbacks look at the screen and the paper at that point. As run demands that
 * the whole script is used, a callback that is not reached cannot pass unnoticed. The first tests
 * stop a report and answer the question that follows; the later ones make the printer or the
 * flight log fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "logbook/model/report_lines.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/input/key.h"

namespace logbook {
namespace {

using suite::keys::kDown;
using suite::keys::kEsc;
using testing::loggedFlight;

using testing::kProbeLine;

// The criteria split these flights: TWO has no VFR hours, so VFR picks ONE and THREE; THREE has no
// SEL hours, so SEL picks ONE and TWO. Changing a figure can change what the tests below expect.
const std::vector<FlightRecord> kFlights = {
    loggedFlight("06-01-89", 1, {.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 2.1F}, "ONE"),
    loggedFlight("06-02-89", 2, {.sel = 1.5F, .day = 1.5F, .vfr = 0.0F, .pic = 1.5F}, "TWO"),
    loggedFlight("06-03-89", 1, {.mel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F}, "THREE"),
};

// The sample pilot with three flights in the log, on function 2.
class ReportStop : public SampleLogbookTest {
 protected:
  ReportStop() { tp.writeFile("pllog.dat", testing::flightLogBytes(kFlights)); }

  // The header, the first count flights' lines, and with complete the end.
  std::string report(std::size_t count, bool complete) const {
    // A new Printout for each call starts the totals at zero. The flights are added in a statement
    // of their own because end() prints the totals of what flights() has taken, and the operands
    // of + have no fixed order of evaluation.
    testing::Printout printout(state.aircraftList);
    const std::string flights =
        printout.flights({kFlights.begin(), kFlights.begin() + static_cast<long>(count)});
    return testing::sampleHeader() + flights + (complete ? printout.end() : "");
  }
};
using ReportPrinterTrouble = ReportStop;

TEST_F(ReportStop, ContinueGoesOnWithNothingMarkingThePause) {
  // The idle check is spent after ONE and the Esc is read after TWO, hence report(2, false) at the
  // pause.
  tp.terminal.type("PA").idlePolls(1).key(kEsc).then([&] {
    EXPECT_EQ(tp.text(8, 10, 49), "You have stopped the printing of the log entries.");
    EXPECT_EQ(tp.text(10, 20, 33), "<C>ontinue where you just stopped");
    EXPECT_EQ(tp.text(11, 20, 31), "<S>tart over from the beginning");
    EXPECT_EQ(tp.text(12, 20, 17), "<Esc>ape printing");
    EXPECT_EQ(paper(), kProbeLine + report(2, false));
  });
  // The x is no answer to the question and accounts for the single beep; the lower-case c is taken
  // as Continue.
  tp.terminal.type("xc");
  run(2);
  EXPECT_EQ(paper(), kProbeLine + report(3, true));
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

TEST_F(ReportStop, KeysAreLookedAtOnlyAfterASelectedFlight) {
  // VFR selects ONE and THREE; an Esc typed after ONE waits past TWO.
  PrintSelection vfr = testing::defaultSelection();
  vfr[kConditions] = "VFR";
  testing::Printout printout(state.aircraftList);
  const std::string selectedLines = printout.flights({kFlights[0], kFlights[2]});
  // The idle check is spent after ONE. If TWO had a check of its own, the Esc would be read there
  // and THREE would be missing from the paper at the pause.
  tp.terminal.keys({kDown, kDown, kDown, kDown, kDown}).type("CVPA").idlePolls(1).key(kEsc).then([&] {
    EXPECT_EQ(tp.text(8, 10, 49), "You have stopped the printing of the log entries.");
    EXPECT_EQ(paper(), kProbeLine + testing::sampleHeader(vfr) + selectedLines);
  });
  // Both selected flights are already printed, so going on adds just the end, whose totals leave
  // TWO out.
  tp.terminal.type("C");
  run(2);
  EXPECT_EQ(paper(), kProbeLine + testing::sampleHeader(vfr) + selectedLines + printout.end());
}

TEST_F(ReportStop, StartOverPrintsAWholeNewReport) {
  // With no idle check ahead of it, the Esc is read after ONE. S leads back to the choice of kind,
  // so A has to be typed again, and the second report brings its own probe line.
  tp.terminal.type("PA").key(kEsc).type("S").then(
      [&] { EXPECT_EQ(tp.text(11, 22, 32), "All selected entries with totals"); });
  tp.terminal.type("A");
  run(2);
  EXPECT_EQ(paper(), kProbeLine + report(1, false) + kProbeLine + report(3, true));
  EXPECT_EQ(tp.printers.printer(1).reportsEnded, 2);
}

TEST_F(ReportStop, EscapeGoesBackToTheSelectionWithTheCriteriaKept) {
  for (suite::Key escape : {kEsc, suite::Key::character('e')}) {
    // Without this the second pass would still see the first one's paper and its ended report.
    forgetEarlierRuns();
    // Three Downs reach row 13, where C and S set SEL; the bar then stands one row lower, on 14.
    // The second Esc or the e answers the stop question.
    tp.terminal.keys({kDown, kDown, kDown}).type("CSPA").idlePolls(1).key(kEsc).key(escape).then([&] {
      EXPECT_EQ(tp.text(13, 50, 3), "SEL");
      EXPECT_EQ(tp.attr(14, 50), bar());
      EXPECT_EQ(tp.printers.printer(1).reportsEnded, 1);
    });
    tp.terminal.key(kEsc);
    run(2);
    PrintSelection sel = testing::defaultSelection();
    sel[kFlightType] = "SEL";
    const ReportFlight one = decodeReportFlight(kFlights[0]);
    const ReportFlight two = decodeReportFlight(kFlights[1]);
    EXPECT_EQ(paper(), kProbeLine + testing::sampleHeader(sel) + flightLines(one, "N4321K CESSNA 172") +
                           flightLines(two, "N55PA PIPER SENECA"));
    EXPECT_EQ(state.logbookFunction(), 2);
  }
}

TEST_F(ReportStop, AltQWhilePrintingQuitsAndEndsTheReport) {
  // Alt-Q is read at the check after ONE. It ends the program from inside the printing, and the
  // printer's report must still be ended, exactly once.
  tp.terminal.type("PA").key(suite::keys::kAltQ);
  run(2);
  EXPECT_EQ(state.logbookFunction(), 99);
  EXPECT_EQ(paper(), kProbeLine + report(1, false));
  EXPECT_EQ(tp.printers.printer(1).reportsEnded, 1);
}

TEST_F(ReportStop, BackingOutOfTheKindChoiceKeepsTheCriteria) {
  tp.terminal.keys({kDown, kDown, kDown, kDown}).type("CNP").key(kEsc).then([&] {
    EXPECT_EQ(tp.text(14, 50, 5), "NIGHT");
    EXPECT_EQ(tp.attr(15, 50), bar());
  });
  tp.terminal.key(kEsc);
  run(2);
  // Not even the probe line is on the paper: nothing goes to the printer before the kind is
  // chosen.
  EXPECT_EQ(paper(), "");
}

TEST_F(ReportPrinterTrouble, ProbeFailureShowsPrinterProblemAndAsksTheKindAgain) {
  tp.printers.printer(1).readyStatus = suite::printer_status::kTimeOut;
  tp.terminal.type("PA").then([&] { EXPECT_EQ(tp.text(12, 30, 15), "Printer Problem"); });
  // A key ends the pause early.
  tp.terminal.key(suite::keys::kEnter).then([&] { EXPECT_EQ(tp.text(13, 22, 11), "Totals only"); });
  // The first Esc leaves the choice of kind, the second leaves the selection.
  tp.terminal.keys({kEsc, kEsc});
  run(2);
  EXPECT_EQ(paper(), "");
  EXPECT_EQ(tp.terminal.beeps(), 1);
  EXPECT_EQ(state.logbookFunction(), 2);
}

TEST_F(ReportPrinterTrouble, FixedDataPathSkipsTheProbe) {
  const std::filesystem::path drive = tp.addDrive('D');
  std::filesystem::create_directory(drive / "avpro");
  // The files are moved, not copied, so a full report shows that both were read from drive D.
  std::filesystem::rename(tp.dir() / "pl.dat", drive / "avpro" / "pl.dat");
  std::filesystem::rename(tp.dir() / "pllog.dat", drive / "avpro" / "pllog.dat");
  state.setOption(13, 1);
  tp.terminal.type("PA");
  run(2);
  EXPECT_EQ(paper(), report(3, true));
}

TEST_F(ReportPrinterTrouble, PrinterFailingMidReportStopsWithTheReason) {
  auto& printer = tp.printers.printer(1);
  // The limit falls 10 bytes into the lines of TWO, so the failure comes in the middle of a flight
  // and not between two.
  printer.failAfter = static_cast<long>(kProbeLine.size() + report(1, false).size() + 10);
  // The first flight goes whole, with the key check after it.
  tp.terminal.type("PA").idlePolls(1).then([&] {
    EXPECT_EQ(tp.text(10, 10, 15), "Printer problem");
    EXPECT_EQ(tp.text(11, 10, 28), "The printer is out of paper.");
    EXPECT_EQ(tp.text(13, 10, 46), "The report was stopped; the selection is kept.");
  });
  tp.terminal.key(suite::keys::kEnter).then([&] {
    EXPECT_EQ(tp.text(10, 20, 25), "Date to start selection.:");
    EXPECT_EQ(printer.reportsEnded, 1);
  });
  tp.terminal.key(kEsc);
  run(2);
  // The paper ends at the very byte of the failure: nothing is sent again or added afterwards.
  EXPECT_EQ(paper().size(), static_cast<std::size_t>(printer.failAfter));
  EXPECT_EQ(tp.terminal.beeps(), 1);
}

// A printer that cannot finish the report (a PDF that cannot be written
// whole or named) is a printer problem, at the end of a whole report and of
// one stopped with Esc alike.
TEST_F(ReportPrinterTrouble, APrinterThatCannotFinishTheReportSaysSo) {
  auto& printer = tp.printers.printer(1);
  printer.endStatus = suite::printer_status::kReady | suite::printer_status::kIoError;
  for (const bool stopped : {false, true}) {
    forgetEarlierRuns();
    // A key check after each of the three flights.
    tp.terminal.type("PA");
    // Stopped, the Esc is read after TWO and E gives up the report, leaving two flights without
    // totals; otherwise three idle checks let all three flights and the end through.
    if (stopped) {
      tp.terminal.idlePolls(1).key(kEsc).type("E");
    } else {
      tp.terminal.idlePolls(3);
    }
    tp.terminal.then([&] {
      EXPECT_EQ(tp.text(10, 10, 15), "Printer problem") << stopped;
      EXPECT_EQ(tp.text(11, 10, 33), "The printer reports an I/O error.") << stopped;
    });
    tp.terminal.key(suite::keys::kEnter).then([&] {
      EXPECT_EQ(tp.text(10, 20, 25), "Date to start selection.:") << stopped;
      // An ending that fails still counts, and it is not tried a second time.
      EXPECT_EQ(printer.reportsEnded, 1) << stopped;
    });
    tp.terminal.key(kEsc);
    run(2);
    EXPECT_EQ(paper(), kProbeLine + report(stopped ? 2 : 3, !stopped)) << stopped;
  }
}

TEST_F(ReportPrinterTrouble, UnreadableFlightLogIsReportedNotPrintedAsEmpty) {
  std::filesystem::remove(tp.dir() / "pllog.dat");
  // A directory under the log's name is there but cannot be read as a file, which is a different
  // case from a log that does not exist.
  std::filesystem::create_directory(tp.dir() / "pllog.dat");
  tp.terminal.type("PA").then([&] {
    EXPECT_EQ(tp.text(10, 10, 18), "Flight log problem");
    EXPECT_EQ(tp.text(11, 10, 41), "The flight log pllog.dat cannot be read: ");
  });
  tp.terminal.keys({suite::keys::kEnter, kEsc});
  run(2);
  // The header is out before the log turns out to be unreadable; no flights and no totals of zero
  // follow it.
  EXPECT_EQ(tp.printers.printer(1).paper, kProbeLine + report(0, false));
}

}  // namespace
}  // namespace logbook
