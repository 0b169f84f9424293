#include "duat/screens/report_printing.h"

#include <cstdint>
#include <string>

#include "duat/model/capture_file.h"
#include "suite/bars.h"
#include "suite/exits.h"
#include "suite/failures.h"
#include "suite/key_wait.h"
#include "suite/printer.h"

namespace duat {
namespace {

constexpr int kLinesPerPage = 50;
// A line goes to the printer in pieces of at most this many bytes.
constexpr std::size_t kPieceBytes = 512;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f\r\n";

// The report's way to printer 1: a printer that fails stops the program's
// work with the failure's code; the report is ended on the port however it
// ends, so a piped destination closes.
class ReportPrinter {
 public:
  explicit ReportPrinter(suite::Printers& printers) : printers_(printers) {}
  ~ReportPrinter() {
    if (suite::PrinterPort* port = printers_.port(1)) port->endReport();
  }
  ReportPrinter(const ReportPrinter&) = delete;
  ReportPrinter& operator=(const ReportPrinter&) = delete;

  void print(std::string_view bytes) {
    std::int16_t written = 0;
    std::int16_t status = 0;
    suite::printerWrite(printers_, 1, bytes, written, status);
    if (status > 0) throw suite::ProgramFailure{suite::printerFailure(status)};
  }
  void printLine(std::string_view line) {
    for (; line.size() > kPieceBytes; line.remove_prefix(kPieceBytes)) print(line.substr(0, kPieceBytes));
    print(std::string(line) + std::string(kLineEnd));
  }

 private:
  suite::Printers& printers_;
};

Screen sayAndReturn(DuatContext& context, std::string_view message) {
  context.platform.console.writeAt(10, 30, message);
  suite::beep(context.platform);
  suite::pause(context.platform, 5);
  return Screen::dial;
}

bool escTyped(suite::Platform& platform) {
  const std::optional<suite::Key> key = suite::pollKey(platform);
  return key && *key == suite::keys::kEsc;
}

}  // namespace

Screen printLastReport(DuatContext& context) {
  suite::Platform& platform = context.platform;
  platform.console.clear();
  if (platform.finder.findFirst(kCaptureFile) != suite::find_status::kFound)
    return sayAndReturn(context, "No DUAT data file to print");
  ReportPrinter printer(platform.printers);
  if (!suite::printerReady(platform.printers)) return sayAndReturn(context, "Printer problem");
  platform.console.writeAt(10, 30, "Printing Report");
  platform.console.writeAt(11, 20, "Press [Esc] if you must stop printing");

  std::string capture;
  if (const suite::DiskStatus status = platform.disk.readFile(kCaptureFile, capture); !status.ok())
    throw suite::ProgramFailure{suite::fileFailure(status)};
  std::string_view rest = capture;
  int lines = 0;
  while (!rest.empty() && !escTyped(platform)) {
    printer.printLine(takeReportLine(rest));
    if (++lines == kLinesPerPage) {
      printer.print(kFormFeed);
      lines = 0;
    }
  }
  printer.print(kFormFeed);
  return Screen::dial;
}

}  // namespace duat
