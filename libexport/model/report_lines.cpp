/*
 * Lays out the text of the library report and the headings of the screen listing as plain strings,
 * printing nothing itself. Fixed column tables drive the entry lines: entryLine takes the texts of
 * a record, pads or cuts them and places them under the headings, with two tables for airport
 * kinds and one for the others. The heading constants, the column tables and the line counts
 * describe the same page and have to be changed together.
 */
#include "libexport/model/report_lines.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "suite/text/number_text.h"

namespace libexport {
namespace {

constexpr std::size_t kScreenWidth = 80;
constexpr std::size_t kRuleLength = 78;
constexpr std::size_t kPageColumn = 70;
constexpr std::size_t kTitleColumn = 30;

constexpr const char* kAirportHeadingOne =
    "Airport       City      State   Latitude   Longitude    Elev    MagV";
constexpr const char* kAirportHeadingTwo =
    "ATIS       Twr/Uni    LOC        RW    IFR App    ILS    Lights   Paved";
constexpr const char* kVorHeading =
    "VOR   City      State   Latitude    Longitude   Freq     MagV   Elev    DME";

// Places one text of a record: text is the index given to ExportRecord::text, column counts from
// 1, and number marks a text that is not cut when it is longer than width.
struct Column {
  int text;
  std::size_t column;
  std::size_t width;
  bool number;
};

// The entries stand in ascending column order because entryLine only appends to the line.
constexpr Column kAirportLineOne[] = {
    {airport_text::kAirportName, 1, 12, false},     {airport_text::kCity, 15, 10, false},
    {airport_text::kState, 28, 2, false},           {airport_text::kLatitude, 33, 8, true},
    {airport_text::kLongitude, 44, 9, true},        {airport_text::kElevation, 57, 5, true},
    {airport_text::kMagneticVariation, 66, 3, true}};
constexpr Column kAirportLineTwo[] = {{airport_text::kAtisFrequency, 1, 7, true},
                                      {airport_text::kTowerFrequency, 12, 7, true},
                                      {airport_text::kLocalizerFrequency, 23, 7, true},
                                      {airport_text::kRunway, 34, 5, true},
                                      {airport_text::kIfrApproach, 43, 3, false},
                                      {airport_text::kIls, 51, 3, false},
                                      {airport_text::kLights, 59, 3, false},
                                      {airport_text::kPaved, 68, 3, false}};
constexpr Column kVorLine[] = {{vor_text::kVorIdent, 1, 3, false},
                               {vor_text::kCity, 7, 10, false},
                               {vor_text::kState, 20, 2, false},
                               {vor_text::kLatitude, 25, 9, true},
                               {vor_text::kLongitude, 37, 9, true},
                               {vor_text::kFrequency, 49, 7, true},
                               {vor_text::kMagneticVariation, 59, 3, true},
                               {vor_text::kElevation, 65, 5, true},
                               {vor_text::kDme, 73, 3, false}};

std::string entryLine(const ExportRecord& record, std::span<const Column> columns) {
  std::string line;
  for (const Column& column : columns) {
    std::string text = record.text(column.text);
    if (!column.number || text.size() < column.width) text.resize(column.width, ' ');
    // The first text starts at its own column; a later one keeps at least one blank after the text
    // before it. A latitude of 8 characters fills columns 33 to 40 and the longitude starts at 44;
    // one of 12 characters ends at column 44, so the longitude starts at offset 45, which is
    // column 46.
    const std::size_t start = line.empty() ? column.column - 1 : std::max(column.column - 1, line.size() + 1);
    line.resize(start, ' ');
    line += text;
  }
  return line;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string dateText(const suite::CalendarTime& date) {
  char text[16];
  // The remainders bound each part, so the text fits the 16 bytes whatever the date holds.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
  return text;
}

}  // namespace

std::vector<std::string> pageHeading(LibraryKind kind, const suite::CalendarTime& date, int page) {
  std::vector<std::string> lines;
  lines.push_back(std::string(kTitleColumn - 1, ' ') + "Aviscribe Library eXport");
  // Padding to 69 characters puts "Page:" at column 70.
  lines.push_back(padded("Date: " + dateText(date), kPageColumn - 1) +
                  "Page:" + suite::numberForm(static_cast<float>(page)));
  lines.emplace_back();
  if (isAirportKind(kind)) {
    lines.emplace_back(kAirportHeadingOne);
    lines.emplace_back(kAirportHeadingTwo);
  } else {
    lines.emplace_back(kVorHeading);
  }
  lines.push_back(std::string(kRuleLength, '='));
  lines.emplace_back();
  return lines;
}

// One more than the 7 or 6 lines pageHeading returns, because the probe line counts as well.
int headingLines(LibraryKind kind) { return isAirportKind(kind) ? 8 : 7; }

std::vector<std::string> entryLines(const ExportRecord& record) {
  if (isAirportKind(record.kind))
    return {entryLine(record, kAirportLineOne), entryLine(record, kAirportLineTwo)};
  return {entryLine(record, kVorLine)};
}

std::vector<std::string> listingHeadings(LibraryKind kind) {
  if (isAirportKind(kind)) {
    return {padded(std::string("  ") + kAirportHeadingOne, kScreenWidth),
            padded(std::string("  ") + kAirportHeadingTwo, kScreenWidth)};
  }
  return {padded(std::string("  ") + kVorHeading, kScreenWidth)};
}

}  // namespace libexport
