#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logbook/model/hour_columns.h"
#include "logbook/model/report_selection.h"

namespace logbook {

// The printed lines of the logbook report. Every function returns the bytes
// for the printer, each line ended by CR LF.

// Lines the first-page header counts against the page (its last, empty line
// is not counted), the lines a continued page starts with, and the count at
// which a page is closed.
constexpr int kFirstPageLines = 18;
constexpr int kContinuedPageLines = 3;
constexpr int kPageLineLimit = 45;
constexpr int kFlightLineCount = 2;

// The heading of the first page: title, date, pilot, the eight criteria with
// their values in full, and the column headings.
std::string firstPageHeader(std::string_view suiteDate, std::string_view pilotName,
                            const PrintSelection& selection);
// The two lines of one flight: date, the first 20 characters of the aircraft
// name, the first 40 of the remarks; then the ten figures.
std::string flightLines(const ReportFlight& flight, std::string_view aircraftName);
// The close of a full page and the column headings of the next.
std::string pageBreak();
// TOTALS, the ten sums and the certification block.
std::string reportEnd(const std::array<int, kHourColumns>& totalTenths);

}  // namespace logbook
