#include "logbook/logbook.h"
#include "logbook/screens/report_printer.h"
#include "suite/bars.h"
#include "suite/key_wait.h"

namespace logbook {

Screen Logbook::printLogbookReport() {
  for (;;) {
    const std::optional<ReportKind> kind = chooseReportKind();
    if (!kind) return Screen::printSelection;
    ReportPrinter printer(platform_.printers);
    // The probe leaves a line holding "." on the paper ahead of the report.
    if (state_.storageOption() <= 0 && !suite::printerReady(platform_.printers)) {
      suite::useNormalColors(platform_);
      platform_.console.clear();
      platform_.console.writeAt(12, 30, "Printer Problem");
      suite::beep(platform_);
      suite::pause(platform_, 3);
      continue;
    }
    switch (printReport(*kind, printer)) {
      case ReportEnd::complete: return Screen::leave;
      case ReportEnd::startOver: continue;
      case ReportEnd::escape:
      case ReportEnd::failed: return Screen::printSelection;
    }
  }
}

std::optional<Logbook::ReportKind> Logbook::chooseReportKind() {
  suite::Console& console = platform_.console;
  suite::useNormalColors(platform_);
  console.clear();
  suite::showBar(platform_, 1, "P R I N T   L O G B O O K   R E P O R T");
  console.writeAt(11, 22, "All selected entries with totals");
  console.writeAt(13, 22, "Totals only");
  suite::showBar(platform_, 25, "MAKE SELECTION      Esc");
  for (;;) {
    const suite::Key key = readKey();
    if (key.isLetter('A')) return ReportKind::entriesWithTotals;
    if (key.isLetter('T')) return ReportKind::totalsOnly;
    if (key.isLetter('E') || key == suite::keys::kEsc) return std::nullopt;
    suite::beep(platform_);
  }
}

}  // namespace logbook
