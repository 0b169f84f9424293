/*
 * Sums the hour columns of the exported flights and sets them against the profile's totals, so
 * that the difference shows the hours carried forward. Flights may be added one by one to a
 * FlightSums or handed over as a whole export; both ways end in the same summary text.
 */
#include "logbook/csv/export_summary.h"

#include <array>

#include "suite/text/formats.h"

namespace logbook::csv {
namespace {

constexpr std::string_view kColumnHeadings =
    "    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL";

// The headings are indented by this width and the labels are fitted to it, which keeps the figures
// under their headings.
constexpr int kLabelWidth = 24;

}  // namespace

std::string hourHeadingsLine() { return std::string(kLabelWidth, ' ') + std::string(kColumnHeadings) + "\n"; }

std::string hourFiguresLine(std::string_view label, const std::array<float, kHourColumns>& figures) {
  std::string line = suite::textField(label, kLabelWidth);
  for (const float figure : figures) line += suite::formatHours(figure);
  return line + "\n";
}

void FlightSums::add(const ExportedFlight& flight) {
  ++flights;
  // Whole tenths add exactly; floats would gather rounding errors over a long log.
  for (std::size_t column = 0; column < tenths.size(); ++column) tenths[column] += flight.tenths[column];
}

std::string exportSummary(const LogbookExport& read) {
  FlightSums sums;
  for (const ExportedFlight& flight : read.flights) sums.add(flight);
  return exportSummary(sums, read.files, read.profile);
}

std::string exportSummary(const FlightSums& sums, const LogbookFiles& files, const LogbookProfile& profile) {
  std::array<float, kHourColumns> flights{};
  std::array<float, kHourColumns> carried{};
  for (std::size_t column = 0; column < flights.size(); ++column) {
    flights[column] = static_cast<float>(sums.tenths[column]) / 10.0F;
    // With a total of 120.5 and flights of 44 tenths (4.4), 116.1 is carried forward.
    carried[column] = profile.hourTotals[column] - flights[column];
  }
  return std::to_string(sums.flights) + " flight(s) written.\n" + hourHeadingsLine() +
         hourFiguresLine("Sums of the flights", flights) +
         hourFiguresLine("Totals of " + files.profileFile, profile.hourTotals) +
         hourFiguresLine("Carried forward", carried) +
         "The hours carried forward were logged before the first flight of the log:\n"
         "enter them as the starting totals of the new logbook.\n";
}

}  // namespace logbook::csv
