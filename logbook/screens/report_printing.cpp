// printReport, declared in logbook_report.h: the printing screen, Esc's stop choice and the report sent to
// the printer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logbook/model/flight_log.h"
#include "logbook/model/report_lines.h"
#include "logbook/screens/logbook_report.h"
#include "suite/devices/printer.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

enum class StopChoice { continuePrinting, startOver, escape };

void showPrintingScreen(suite::Platform& platform) {
  suite::useNormalColors(platform);
  platform.console.clear();
  platform.console.writeAt(11, 30, "Printing Report");
  platform.console.writeAt(13, 15, "Press Esc if it is necessary to stop printing");
  // Rendered here explicitly, since printing starts without waiting for a key first.
  platform.terminal.render(platform.console);
}

StopChoice stopPrinting(suite::Platform& platform) {
  suite::Console& console = platform.console;
  suite::useNormalColors(platform);
  console.clear();
  console.writeAt(8, 10, "You have stopped the printing of the log entries.");
  console.writeAt(10, 20, "<C>ontinue where you just stopped");
  console.writeAt(11, 20, "<S>tart over from the beginning");
  console.writeAt(12, 20, "<Esc>ape printing");
  switch (suite::chooseLetter(platform, "CSE", suite::EscKey::answers, 'E')) {
    // The question has cleared the screen, so the printing screen is drawn again before the loop
    // goes on.
    case 'C': showPrintingScreen(platform); return StopChoice::continuePrinting;
    case 'S': return StopChoice::startOver;
    default: return StopChoice::escape;
  }
}

// What a failing printer status says, in words for the problem message.
std::string_view printerProblemReason(std::int16_t status) {
  // Tested before the time-out, so a status with both bits set is reported as lack of paper.
  if ((status & suite::printer_status::kOutOfPaper) != 0) return "The printer is out of paper.";
  if ((status & suite::printer_status::kTimeOut) != 0) return "The printer does not answer (time-out).";
  return "The printer reports an I/O error.";
}

void showReportProblem(suite::Platform& platform, std::string_view problem, std::string_view reason) {
  suite::showNotice(platform, {problem, reason, "", "The report was stopped; the selection is kept."});
  suite::pause(platform, 3);
}

// After a report of a damaged log: what was wrong, so that nothing is missed
// without a word.
void showLogDamage(suite::Platform& platform, const std::string& file, const LogDamage& damage) {
  // Stays empty when the cut-off end is the only damage, and its row in the notice is then blank.
  std::string records;
  if (damage.damagedRecords > 0) {
    records = std::to_string(damage.damagedRecords) +
              " record(s) with a damaged flight code, the first record " +
              std::to_string(damage.firstDamaged) + ".";
  }
  suite::showNotice(platform, {"The flight log " + file + " is damaged:", records,
                               damage.cutOffEnd ? "Its last record is cut off and was not printed." : "", "",
                               "The other records have been printed."});
  suite::pause(platform, 3);
}

}  // namespace

ReportEnd printReport(LogbookContext& context, ReportKind kind, suite::PrintSession& printer) {
  suite::Platform& platform = context.platform;
  const PrintSelection& selection = context.printSelection;
  const auto printerFailed = [&] {
    showReportProblem(platform, "Printer problem", printerProblemReason(printer.status()));
    return ReportEnd::failed;
  };
  const DateLimits limits = dateLimits(selection, context.century);
  showPrintingScreen(platform);
  if (!printer.print(
          firstPageHeader(context.state.suiteDate, context.logbook.pilotProfile[kPilotName], selection))) {
    return printerFailed();
  }
  // A log that is not there yet holds no flights. The records are taken one
  // at a time from the bytes read.
  suite::FileBytes log = platform.disk.readFile(context.files.flightLogFile);
  if (!log.ok()) {
    log.bytes.clear();
    if (log.status.error != suite::DiskError::fileNotFound) {
      showReportProblem(
          platform, "Flight log problem",
          "The flight log " + context.files.flightLogFile + " cannot be read: " + log.status.reason + ".");
      return ReportEnd::failed;
    }
  }
  const LogDamage damage = logDamageOf(log.bytes);
  std::array<int, kHourColumns> reportTotals{};
  int reportLineCount = kFirstPageLines;
  FlightLogReader flightLog(log.bytes);
  while (const std::optional<FlightRecord> record = flightLog.next()) {
    const ReportFlight flight = decodeReportFlight(*record);
    const std::string aircraftName = aircraftNameOf(flight.aircraftNumber, context.state.aircraftList);
    if (!selectsFlight(selection, limits, flight, aircraftName)) continue;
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
    const std::optional<suite::Key> key = suite::pollKey(platform);
    if (key && *key == suite::keys::kEsc) {
      const StopChoice choice = stopPrinting(platform);
      // What was printed until then is the report the printer finishes.
      if (choice != StopChoice::continuePrinting && !printer.end()) return printerFailed();
      if (choice == StopChoice::startOver) return ReportEnd::startOver;
      if (choice == StopChoice::escape) return ReportEnd::escape;
    }
  }
  if (!printer.print(reportEnd(reportTotals)) || !printer.end()) return printerFailed();
  if (damage.any()) showLogDamage(platform, context.files.flightLogFile, damage);
  return ReportEnd::complete;
}

}  // namespace logbook
