#pragma once

#include <string>
#include <vector>

#include "logbook/csv/exported_flight.h"

namespace logbook::csv {

// Which instrument column takes the logbook's IFR figure, which does not say
// whether the conditions were actual or simulated.
enum class IfrColumn { actual, simulated };

// The flights as MyFlightbook's CSV import reads them: a header row and one
// row a flight, in the log's order, CR LF after every row.
std::string myFlightbookCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr);

// The flights in the suite's own layout, which the import reads back
// whole: a header row and one row a flight with every field of its record
// (the date, the aircraft's slot and name, the nine figures SEL to DUAL and
// the remarks as they stand), CR LF after every row.
std::string suiteCsv(const std::vector<ExportedFlight>& flights);

// The flights in the layout of ForeFlight's logbook import template: its
// first row, the Aircraft Table (one row for each aircraft the flights name,
// in the order of first use, its class from the category of most of its
// hours) and the Flights Table with every column of the template. Every row
// has the 79 fields of the Flights Table.
std::string foreFlightCsv(const std::vector<ExportedFlight>& flights, IfrColumn ifr);

}  // namespace logbook::csv
