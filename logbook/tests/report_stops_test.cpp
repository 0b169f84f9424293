#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "logbook/model/report_lines.h"
#include "logbook/tests/logbook_scenario.h"
#include "logbook/tests/report_fixture.h"
#include "suite/key.h"

namespace logbook {
namespace {

using suite::keys::kDown;
using suite::keys::kEsc;
using testing::LogbookScenario;
using testing::loggedFlight;

using testing::kProbeLine;

const std::vector<FlightRecord> kFlights = {
    loggedFlight("06-01-89", 1, {.sel = 2.1F, .day = 2.0F, .vfr = 2.1F, .pic = 2.1F}, "ONE"),
    loggedFlight("06-02-89", 2, {.sel = 1.5F, .day = 1.5F, .vfr = 0.0F, .pic = 1.5F}, "TWO"),
    loggedFlight("06-03-89", 1, {.mel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F}, "THREE"),
};

// The header, the first count flights' lines, and with complete the end.
std::string report(const suite::SuiteState& state, std::size_t count, bool complete) {
  testing::Printout printout(state.aircraftList);
  const std::string flights =
      printout.flights({kFlights.begin(), kFlights.begin() + static_cast<long>(count)});
  return testing::sampleHeader() + flights + (complete ? printout.end() : "");
}

struct ReportRun : LogbookScenario {
  ReportRun() : LogbookScenario(2) { tp.writeFile("pllog.dat", testing::flightLogBytes(kFlights)); }
  const std::string& paper() { return tp.printers.printer(1).paper; }
};

TEST(ReportStop, ContinueGoesOnWithNothingMarkingThePause) {
  ReportRun run;
  run.tp.terminal.type("PA").idlePolls(1).key(kEsc).then([&] {
    EXPECT_EQ(run.tp.text(8, 10, 49), "You have stopped the printing of the log entries.");
    EXPECT_EQ(run.tp.text(10, 20, 33), "<C>ontinue where you just stopped");
    EXPECT_EQ(run.tp.text(11, 20, 31), "<S>tart over from the beginning");
    EXPECT_EQ(run.tp.text(12, 20, 17), "<Esc>ape printing");
    EXPECT_EQ(run.paper(), kProbeLine + report(run.state, 2, false));
  });
  run.tp.terminal.type("xc");
  run.run();
  EXPECT_EQ(run.paper(), kProbeLine + report(run.state, 3, true));
  EXPECT_EQ(run.tp.terminal.beeps(), 1);
}

TEST(ReportStop, StartOverPrintsAWholeNewReport) {
  ReportRun run;
  run.tp.terminal.type("PA").key(kEsc).type("S").then(
      [&] { EXPECT_EQ(run.tp.text(11, 22, 32), "All selected entries with totals"); });
  run.tp.terminal.type("A");
  run.run();
  EXPECT_EQ(run.paper(), kProbeLine + report(run.state, 1, false) + kProbeLine + report(run.state, 3, true));
  EXPECT_EQ(run.tp.printers.printer(1).reportsEnded, 2);
}

TEST(ReportStop, EscapeGoesBackToTheSelectionWithTheCriteriaKept) {
  for (suite::Key escape : {kEsc, suite::Key::character('e')}) {
    ReportRun run;
    run.tp.terminal.keys({kDown, kDown, kDown}).type("CSPA").idlePolls(1).key(kEsc).key(escape).then([&] {
      EXPECT_EQ(run.tp.text(13, 50, 3), "SEL");
      EXPECT_EQ(run.tp.attr(14, 50), suite::attributeOf(4, 7));
      EXPECT_EQ(run.tp.printers.printer(1).reportsEnded, 1);
    });
    run.tp.terminal.key(kEsc);
    run.run();
    PrintSelection sel = testing::defaultSelection();
    sel[kFlightType] = "SEL";
    const ReportFlight one = decodeReportFlight(kFlights[0]);
    const ReportFlight two = decodeReportFlight(kFlights[1]);
    EXPECT_EQ(run.paper(), kProbeLine + testing::sampleHeader(sel) + flightLines(one, "CESSNA 152 N4711") +
                               flightLines(two, "PIPER ARCHER N2233"));
    EXPECT_EQ(run.state.logbookFunction(), 2);
  }
}

TEST(ReportStop, AltQWhilePrintingQuitsAndEndsTheReport) {
  ReportRun run;
  run.tp.terminal.type("PA").key(suite::keys::kAltQ);
  run.run();
  EXPECT_EQ(run.state.logbookFunction(), 99);
  EXPECT_EQ(run.paper(), kProbeLine + report(run.state, 1, false));
  EXPECT_EQ(run.tp.printers.printer(1).reportsEnded, 1);
}

TEST(ReportStop, BackingOutOfTheKindChoiceKeepsTheCriteria) {
  ReportRun run;
  run.tp.terminal.keys({kDown, kDown, kDown, kDown}).type("CNP").key(kEsc).then([&] {
    EXPECT_EQ(run.tp.text(14, 50, 5), "NIGHT");
    EXPECT_EQ(run.tp.attr(15, 50), suite::attributeOf(4, 7));
  });
  run.tp.terminal.key(kEsc);
  run.run();
  EXPECT_EQ(run.paper(), "");
}

TEST(ReportPrinter, ProbeFailureShowsPrinterProblemAndAsksTheKindAgain) {
  ReportRun run;
  run.tp.printers.printer(1).readyStatus = suite::printer_status::kTimeOut;
  run.tp.terminal.type("PA").then([&] { EXPECT_EQ(run.tp.text(12, 30, 15), "Printer Problem"); });
  // A key ends the pause early.
  run.tp.terminal.key(suite::keys::kEnter).then([&] { EXPECT_EQ(run.tp.text(13, 22, 11), "Totals only"); });
  run.tp.terminal.keys({kEsc, kEsc});
  run.run();
  EXPECT_EQ(run.paper(), "");
  EXPECT_EQ(run.tp.terminal.beeps(), 1);
  EXPECT_EQ(run.state.logbookFunction(), 2);
}

TEST(ReportPrinter, FixedDataPathSkipsTheProbe) {
  ReportRun run;
  const std::filesystem::path drive = run.tp.addDrive('D');
  std::filesystem::create_directory(drive / "avpro");
  std::filesystem::rename(run.tp.dir() / "pl.dat", drive / "avpro" / "pl.dat");
  std::filesystem::rename(run.tp.dir() / "pllog.dat", drive / "avpro" / "pllog.dat");
  run.state.setOption(13, 1);
  run.tp.terminal.type("PA");
  run.run();
  EXPECT_EQ(run.paper(), report(run.state, 3, true));
}

TEST(ReportPrinter, PrinterFailingMidReportStopsWithTheReason) {
  ReportRun run;
  auto& printer = run.tp.printers.printer(1);
  printer.failAfter = static_cast<long>(kProbeLine.size() + report(run.state, 1, false).size() + 10);
  run.tp.terminal.type("PA").then([&] {
    EXPECT_EQ(run.tp.text(11, 30, 15), "Printer problem");
    EXPECT_EQ(run.tp.text(13, 15, 28), "The printer is out of paper.");
  });
  run.tp.terminal.key(suite::keys::kEnter).then([&] {
    EXPECT_EQ(run.tp.text(10, 20, 25), "Date to start selection.:");
    EXPECT_EQ(printer.reportsEnded, 1);
  });
  run.tp.terminal.key(kEsc);
  run.run();
  EXPECT_EQ(run.paper().size(), static_cast<std::size_t>(printer.failAfter));
  EXPECT_EQ(run.tp.terminal.beeps(), 1);
}

TEST(ReportPrinter, UnreadableFlightLogIsReportedNotPrintedAsEmpty) {
  LogbookScenario run(2);
  std::filesystem::create_directory(run.tp.dir() / "pllog.dat");
  run.tp.terminal.type("PA").then([&] { EXPECT_EQ(run.tp.text(11, 30, 18), "Flight log problem"); });
  run.tp.terminal.keys({suite::keys::kEnter, kEsc});
  run.run();
  EXPECT_EQ(run.tp.printers.printer(1).paper, kProbeLine + report(run.state, 0, false));
}

}  // namespace
}  // namespace logbook
