#include "logbook/csv/export_summary.h"

#include <array>

#include "suite/text/formats.h"

namespace logbook::csv {
namespace {

constexpr std::string_view kColumnHeadings =
    "    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL";

constexpr int kLabelWidth = 24;

}  // namespace

std::string hourHeadingsLine() { return std::string(kLabelWidth, ' ') + std::string(kColumnHeadings) + "\n"; }

std::string hourFiguresLine(std::string_view label, const std::array<float, kHourColumns>& figures) {
  std::string line = suite::textField(label, kLabelWidth);
  for (const float figure : figures) line += suite::formatHours(figure);
  return line + "\n";
}

std::string exportSummary(const LogbookExport& read) {
  std::array<int, kHourColumns> sums{};
  for (const ExportedFlight& flight : read.flights) {
    for (int column = 0; column < kHourColumns; ++column) sums[column] += flight.tenths[column];
  }
  std::array<float, kHourColumns> flights{};
  std::array<float, kHourColumns> carried{};
  for (int column = 0; column < kHourColumns; ++column) {
    flights[column] = static_cast<float>(sums[column]) / 10.0F;
    carried[column] = read.profile.hourTotals[column] - flights[column];
  }
  return std::to_string(read.flights.size()) + " flight(s) written.\n" + hourHeadingsLine() +
         hourFiguresLine("Sums of the flights", flights) +
         hourFiguresLine("Totals of " + read.files.profileFile, read.profile.hourTotals) +
         hourFiguresLine("Carried forward", carried) +
         "The hours carried forward were logged before the first flight of the log:\n"
         "enter them as the starting totals of the new logbook.\n";
}

}  // namespace logbook::csv
