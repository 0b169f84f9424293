#include "logbook/screens/logbook_report.h"

#include <optional>

#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

// Any answer but A or T, E among them, gives no kind, and the caller then returns to the selection
// screen.
std::optional<ReportKind> chooseReportKind(suite::Platform& platform) {
  suite::Console& console = platform.console;
  suite::useNormalColors(platform);
  console.clear();
  suite::showBar(platform, 1, "P R I N T   L O G B O O K   R E P O R T");
  console.writeAt(11, 22, "All selected entries with totals");
  console.writeAt(13, 22, "Totals only");
  suite::showBar(platform, 25, "MAKE SELECTION      Esc");
  switch (suite::chooseLetter(platform, "ATE", suite::EscKey::answers, 'E')) {
    case 'A': return ReportKind::entriesWithTotals;
    case 'T': return ReportKind::totalsOnly;
    default: return std::nullopt;
  }
}

void showPrinterProblem(suite::Platform& platform) {
  suite::useNormalColors(platform);
  platform.console.clear();
  platform.console.writeAt(12, 30, "Printer Problem");
  suite::beep(platform);
  suite::pause(platform, 3);
}

}  // namespace

Screen printLogbookReport(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  for (;;) {
    const std::optional<ReportKind> kind = chooseReportKind(platform);
    if (!kind) return Screen::printSelection;
    // The session lives for one pass, so asking again closes it and the next run starts with a new
    // one.
    suite::PrintSession printer(platform.printers);
    // The probe leaves a line holding "." on the paper ahead of the report.
    if (context.state.storageOption() < 1.0F && !printer.ready()) {
      // Reached only for a storage option below 1, because the test then asks ready(); from 1
      // upward no probe is sent.
      showPrinterProblem(platform);
      continue;
    }
    switch (printReport(context, *kind, printer)) {
      case ReportEnd::complete: return Screen::leave;
      // Inside the switch, continue goes on with the for loop, so starting over asks for the kind
      // again.
      case ReportEnd::startOver: continue;
      case ReportEnd::escape:
      case ReportEnd::failed: return Screen::printSelection;
    }
  }
}

}  // namespace logbook
