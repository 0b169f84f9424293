#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logbook/csv/logbook_export.h"

namespace logbook::csv {

// What the export tells the pilot when it is done, a line each: the number of
// flights written, the sums of the ten columns over them, the totals of
// "pl.dat", and the difference, which is what was carried forward before the
// first logged flight: the starting totals to enter in the new logbook.
std::string exportSummary(const LogbookExport& read);

// The number of flights written and the sums of their ten columns, as an
// export that streams the log counts them.
struct FlightSums {
  std::size_t flights = 0;
  std::array<int, kHourColumns> tenths{};
  void add(const ExportedFlight& flight);
};
std::string exportSummary(const FlightSums& sums, const LogbookFiles& files, const LogbookProfile& profile);

// The headings of the ten columns, and one line of figures under them with
// its label in front, as the summaries print them.
std::string hourHeadingsLine();
std::string hourFiguresLine(std::string_view label, const std::array<float, kHourColumns>& figures);

}  // namespace logbook::csv
