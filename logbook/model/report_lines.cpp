/*
 * Builds the text of the printed logbook as strings of lines ended by CR LF. The pieces fit
 * together as one firstPageHeader, then flightLines for each flight with pageBreak between pages,
 * and reportEnd last. Nothing here counts lines, so the caller decides where a page ends. The
 * signature block carries the form feed, which means that both pageBreak and reportEnd finish the
 * current page.
 */
#include "logbook/model/report_lines.h"

#include "suite/text/formats.h"

namespace logbook {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f";
constexpr std::string_view kTitle = "* AVISCRIBER PROFESSIONAL - PILOT LOGBOOK *";
constexpr std::string_view kColumnHeadings =
    "    SEL    MEL  OTHER    DAY  NIGHT    VFR    IFR    PIC   DUAL  TOTAL";

// A printed line with its text starting at column (counted from 1).
std::string lineAt(int column, std::string_view text) {
  // Column must be at least 1; 0 would turn into a huge unsigned length.
  std::string line(static_cast<std::size_t>(column - 1), ' ');
  line += text;
  line += kLineEnd;
  return line;
}

std::string line(std::string_view text = {}) { return lineAt(1, text); }

// Text placed from a column, after what the line already holds.
void placeAt(std::string& text, int column, std::string_view part) {
  // Text that already reaches the column is not cut: the part follows directly, without a gap.
  if (text.size() < static_cast<std::size_t>(column - 1))
    text.resize(static_cast<std::size_t>(column - 1), ' ');
  text += part;
}

std::string headingLines() {
  std::string text = "DATE     AIRCRAFT";
  placeAt(text, 35, "ROUTE OF FLIGHT");
  return line(text) + line(kColumnHeadings);
}

std::string figuresLine(const std::array<int, kHourColumns>& tenths) {
  std::string text;
  // No blank is added between figures, so their spacing comes from formatHours and has to match
  // the headings, which take 7 characters per column. A figure of 12 tenths is passed as 1.2.
  for (int figure : tenths) text += suite::formatHours(static_cast<float>(figure) / 10.0F);
  return line(text);
}

std::string certificationBlock() {
  return line() + line("I CERTIFY THAT THE ENTRIES ARE TRUE,") + line() + line() +
         line(std::string(30, '_')) + line("PILOTS SIGNATURE") + line(kFormFeed);
}

}  // namespace

std::string firstPageHeader(std::string_view suiteDate, std::string_view pilotName,
                            const PrintSelection& selection) {
  std::string text = lineAt(18, kTitle) + line() + lineAt(40, "Date: " + std::string(suiteDate)) +
                     line("Pilot: " + std::string(pilotName)) + line() + lineAt(30, "Selection criteria:") +
                     line();
  for (int criterion = 0; criterion < kCriteria; ++criterion) {
    // Labels start at column 20 and the chosen values at column 50, as long as the label has at
    // most 30 characters.
    std::string criterionLine(19, ' ');
    criterionLine += kCriterionLabels[static_cast<std::size_t>(criterion)];
    placeAt(criterionLine, 50, selection[static_cast<std::size_t>(criterion)]);
    text += line(criterionLine);
  }
  return text + line() + headingLines() + line();
}

std::string flightLines(const ReportFlight& flight, std::string_view aircraftName) {
  std::string text = flight.date.text + " ";
  // The date, a blank and at most 20 characters of name fill 29 columns, so the remarks start at
  // column 35, under the route heading. Cut to 40, they end by column 74.
  text += aircraftName.substr(0, 20);
  placeAt(text, 35, std::string_view(flight.remarks).substr(0, 40));
  // A flight takes two printed lines, which matters to a caller that counts them.
  return line(text) + figuresLine(flight.tenths);
}

std::string pageBreak() { return certificationBlock() + line() + headingLines() + line(); }

std::string reportEnd(const std::array<int, kHourColumns>& totalTenths) {
  return line() + line("TOTALS") + line() + figuresLine(totalTenths) + certificationBlock();
}

}  // namespace logbook
