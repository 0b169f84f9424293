#pragma once

#include <memory>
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

// The layouts of the export.
enum class ExportFormat { myFlightbook, foreFlight, suite };

// A layout written a flight at a time, for a log of any length: the rows
// before the flights' rows, then a row a flight. ForeFlight's Aircraft Table
// comes before the flights and names each aircraft they use, so that layout
// takes a first pass over the flights (firstPass) before its head.
class CsvLayout {
 public:
  virtual ~CsvLayout() = default;
  virtual bool needsFirstPass() const { return false; }
  virtual void firstPass(const ExportedFlight& /*flight*/) {}
  virtual std::string head() const = 0;
  virtual std::string row(const ExportedFlight& flight) const = 0;
};
std::unique_ptr<CsvLayout> csvLayout(ExportFormat format, IfrColumn ifr);

}  // namespace logbook::csv
