#include <array>
#include <string>
#include <vector>

#include "logbook/logbook.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/report_lines.h"
#include "logbook/screens/notice.h"
#include "logbook/screens/report_printer.h"
#include "suite/bars.h"
#include "suite/key_wait.h"

namespace logbook {

Logbook::ReportEnd Logbook::printReport(ReportKind kind, ReportPrinter& printer) {
  const auto printerFailed = [&] {
    showReportProblem("Printer problem", printerProblemReason(printer.status()));
    return ReportEnd::failed;
  };
  const DateLimits limits = dateLimits(printSelection_);
  showPrintingScreen();
  if (!printer.print(firstPageHeader(state_.suiteDate, logbook_.pilotProfile[kPilotName], printSelection_))) {
    return printerFailed();
  }
  // A log that is not there yet holds no flights.
  std::vector<FlightRecord> flightLog;
  if (const suite::DiskStatus read = readFlightLog(platform_.disk, flightLogFile_, flightLog);
      !read.ok() && read.error != suite::DiskError::fileNotFound) {
    showReportProblem("Flight log problem",
                      "The flight log " + flightLogFile_ + " cannot be read: " + read.reason + ".");
    return ReportEnd::failed;
  }
  std::array<int, kHourColumns> reportTotals{};
  int reportLineCount = kFirstPageLines;
  for (const FlightRecord& record : flightLog) {
    const ReportFlight flight = decodeReportFlight(record);
    const std::string aircraftName = aircraftNameOf(flight.aircraftNumber, state_.aircraftList);
    if (!selectsFlight(printSelection_, limits, flight, aircraftName)) continue;
    std::string lines;
    if (kind == ReportKind::entriesWithTotals) {
      lines = flightLines(flight, aircraftName);
      reportLineCount += kFlightLineCount;
      if (reportLineCount >= kPageLineLimit) {
        reportLineCount = kContinuedPageLines;
        lines += pageBreak();
      }
    }
    for (int column = 0; column < kHourColumns; ++column) reportTotals[column] += flight.tenths[column];
    if (!printer.print(lines)) return printerFailed();
    const std::optional<suite::Key> key = suite::pollKey(platform_);
    if (key && *key == suite::keys::kEsc) {
      const StopChoice choice = stopPrinting();
      if (choice == StopChoice::startOver) return ReportEnd::startOver;
      if (choice == StopChoice::escape) return ReportEnd::escape;
    }
  }
  return printer.print(reportEnd(reportTotals)) ? ReportEnd::complete : printerFailed();
}

void Logbook::showPrintingScreen() {
  suite::useNormalColors(platform_);
  platform_.console.clear();
  platform_.console.writeAt(11, 30, "Printing Report");
  platform_.console.writeAt(13, 15, "Press Esc if it is necessary to stop printing");
  platform_.terminal.render(platform_.console);
}

Logbook::StopChoice Logbook::stopPrinting() {
  suite::Console& console = platform_.console;
  suite::useNormalColors(platform_);
  console.clear();
  console.writeAt(8, 10, "You have stopped the printing of the log entries.");
  console.writeAt(10, 20, "<C>ontinue where you just stopped");
  console.writeAt(11, 20, "<S>tart over from the beginning");
  console.writeAt(12, 20, "<Esc>ape printing");
  for (;;) {
    const suite::Key key = readKey();
    if (key.isLetter('C')) {
      showPrintingScreen();
      return StopChoice::continuePrinting;
    }
    if (key.isLetter('S')) return StopChoice::startOver;
    if (key.isLetter('E') || key == suite::keys::kEsc) return StopChoice::escape;
    suite::beep(platform_);
  }
}

void Logbook::showReportProblem(std::string_view problem, std::string_view reason) {
  showNotice(platform_, {problem, reason, "", "The report was stopped; the selection is kept."});
  suite::pause(platform_, 3);
}

}  // namespace logbook
