#include "libexport/screens/printed_report.h"

#include <string>
#include <vector>

#include "libexport/model/failure_sites.h"
#include "libexport/model/report_lines.h"
#include "libexport/screens/disk_export.h"
#include "libexport/screens/screen_text.h"
#include "suite/devices/printer.h"
#include "suite/program/failures.h"
#include "suite/text/number_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f";
// Compared after a whole entry, so a page can run a little over. Airports start at 8 and add 3 an
// entry: 14 entries make 50, which still goes on, and the 15th makes 53 and ends the page. VORs
// start at 7 and add 2, so the 22nd entry makes 51 and ends it.
constexpr int kLinesPerPage = 50;

// Splits at LF and drops a CR before it. A last line without a line end still counts, and a line
// end at the very end adds no empty line.
std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void showPrintingReport(suite::Platform& platform) {
  platform.console.clear();
  platform.console.writeAt(10, 33, "Printing Report");
  platform.console.writeAt(12, 25, "Press Esc if you must stop printing");
}

// The report on its way to printer 1, in one print session: the report ends
// on the port when this goes, whichever way it ended.
class LibraryReport {
 public:
  explicit LibraryReport(ExportContext& context) : context_(context), printer_(context.platform.printers) {}

  Screen print(const std::vector<std::string>& lines);

 private:
  enum class StopChoice { goOn, abort };
  bool probePrinter();
  bool printPageHeader();
  void printReportRecord(const std::string& line);
  void printText(std::string_view text);
  void endReport();
  void printLine(std::string_view line) {
    printText(line);
    printText(kLineEnd);
  }
  StopChoice offerToStop();

  ExportContext& context_;
  suite::PrintSession printer_;
  int reportPage_ = 1;
  // Lines used on the current page, the probe line included.
  int reportLines_ = 0;
};

Screen LibraryReport::print(const std::vector<std::string>& lines) {
  suite::Platform& platform = context_.platform;
  if (!printPageHeader()) return Screen::selection;
  showPrintingReport(platform);
  for (int n = 1; n <= context_.request.exportCount; ++n) {
    if (const std::optional<suite::Key> key = suite::pollKey(platform);
        key == suite::keys::kEsc && offerToStop() == StopChoice::abort) {
      endReport();
      return Screen::selection;
    }
    writeLineAt(platform.console, 1, 70, suite::numberForm(static_cast<float>(n)));
    if (static_cast<std::size_t>(n) > lines.size()) break;
    printReportRecord(lines[static_cast<std::size_t>(n - 1)]);
    if (reportLines_ > kLinesPerPage) {
      printText(kFormFeed);
      ++reportPage_;
      if (!printPageHeader()) return Screen::selection;
    }
  }
  endReport();
  return Screen::selection;
}

// The last page out, and the report finished by the printer.
void LibraryReport::endReport() {
  printText(kFormFeed);
  if (!printer_.end()) raiseFailure(suite::printerFailure(printer_.status()), site::kReportPrint);
}

bool LibraryReport::probePrinter() {
  suite::Platform& platform = context_.platform;
  while (!printer_.ready()) {
    platform.console.clear();
    suite::showBar(platform, 1, "Printer Problem");
    platform.console.writeAt(12, 35, "Try again");
    platform.console.writeAt(13, 35, "Abort");
    suite::showBar(platform, 25, "Make Selection");
    suite::beep(platform);
    for (;;) {
      const suite::Key key = suite::waitKey(platform);
      if (key.isLetter('A') || key == suite::keys::kEsc) return false;
      // Leaves only the key loop, so the outer loop asks the printer again.
      if (key.isLetter('T')) break;
      suite::beep(platform);
    }
  }
  return true;
}

bool LibraryReport::printPageHeader() {
  if (!probePrinter()) return false;
  const LibraryKind kind = context_.request.exportLibrary;
  for (const std::string& line : pageHeading(kind, context_.platform.clock.now(), reportPage_))
    printLine(line);
  // Sets the count rather than adding to it, which starts the new page.
  reportLines_ = headingLines(kind);
  return true;
}

void LibraryReport::printReportRecord(const std::string& line) {
  const ExportRecord record = readExportLine(context_.request.exportLibrary, line);
  for (const std::string& entryLine : entryLines(record)) printLine(entryLine);
  printLine("");
  // The entry lines and the empty line after them: 2 + 1 for airports, 1 + 1 for VORs.
  reportLines_ += isAirportKind(record.kind) ? 3 : 2;
}

void LibraryReport::printText(std::string_view text) {
  if (!printer_.print(text)) raiseFailure(suite::printerFailure(printer_.status()), site::kReportPrint);
}

// Esc while printing. Continue goes on with the printing screen shown again;
// any other key but Abort goes on with the stop screen left standing.
LibraryReport::StopChoice LibraryReport::offerToStop() {
  suite::Platform& platform = context_.platform;
  platform.console.clear();
  suite::showBar(platform, 1, "Printing Stopped");
  platform.console.writeAt(10, 30, "Continue");
  platform.console.writeAt(11, 30, "Abort");
  suite::showBar(platform, 25, "Make Selection");
  const suite::Key key = suite::waitKey(platform);
  if (key.isLetter('C')) showPrintingReport(platform);
  if (key == suite::keys::kEsc || key.isLetter('A')) return StopChoice::abort;
  return StopChoice::goOn;
}

}  // namespace

Screen exportToPrinter(ExportContext& context) {
  const suite::FileBytes read = context.platform.disk.readFile(kExportFile);
  // Stands before the report is made, so a file that cannot be read is reported before a print
  // session is opened.
  if (!read.ok()) raiseReadFailure(kExportFile, read.status, site::kReportRead);
  LibraryReport report(context);
  return report.print(fileLines(read.bytes));
}

}  // namespace libexport
