#pragma once

#include "logbook/logbook_context.h"
#include "suite/devices/printer.h"

namespace logbook {

// The report screen: asks for the kind of report, probes the printer and
// prints the selected flights; returns to the selection screen on Esc or a
// problem and leaves the program when the report is complete.
Screen printLogbookReport(LogbookContext& context);

enum class ReportKind { entriesWithTotals, totalsOnly };
enum class ReportEnd { complete, startOver, escape, failed };

// One printing run of the report over the flight log. Esc between flights
// offers to continue, start over or stop; a printer or log problem is shown
// for a moment and ends the run.
ReportEnd printReport(LogbookContext& context, ReportKind kind, suite::PrintSession& printer);

}  // namespace logbook
