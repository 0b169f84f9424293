/*
 * Prints the capture file line by line through a print session, after checking that the file
 * exists and the printer is ready. Those two early problems are told on the screen and lead back
 * to the dial screen, while a later failure leaves as a ProgramFailure. Between lines the keyboard
 * is polled; Esc ends the loop but still lets the last form feed and the end of the session run.
 */
#include "duat/screens/report_printing.h"

#include <cstdint>
#include <string>

#include "duat/model/capture_file.h"
#include "suite/base/exits.h"
#include "suite/devices/printer.h"
#include "suite/program/failures.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace duat {
namespace {

constexpr int kLinesPerPage = 50;
// A line goes to the printer in pieces of at most this many bytes.
constexpr std::size_t kPieceBytes = 512;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFormFeed = "\f\r\n";

// A printer that fails during the report stops the program's work with its
// failure number.
void print(suite::PrintSession& printer, std::string_view bytes) {
  if (!printer.print(bytes)) throw suite::ProgramFailure{suite::printerFailure(printer.status())};
}

void printLine(suite::PrintSession& printer, std::string_view line) {
  // A line of 1200 bytes goes as 512, 512 and then 176 with the line end; one of exactly 512 goes
  // in a single piece with its line end.
  for (; line.size() > kPieceBytes; line.remove_prefix(kPieceBytes))
    print(printer, line.substr(0, kPieceBytes));
  print(printer, std::string(line) + std::string(kLineEnd));
}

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
  suite::PrintSession printer(platform.printers);
  if (!printer.ready()) return sayAndReturn(context, "Printer problem");
  platform.console.writeAt(10, 30, "Printing Report");
  platform.console.writeAt(11, 20, "Press [Esc] if you must stop printing");

  const suite::FileBytes capture = platform.disk.readFile(kCaptureFile);
  if (!capture.ok()) throw suite::ProgramFailure{suite::fileFailure(capture.status)};
  std::string_view rest = capture.bytes;
  int lines = 0;
  // takeReportLine takes each line off the front of rest, so the loop ends when rest is empty. Esc
  // is looked for once per line, before that line is printed.
  while (!rest.empty() && !escTyped(platform)) {
    printLine(printer, takeReportLine(rest));
    if (++lines == kLinesPerPage) {
      print(printer, kFormFeed);
      lines = 0;
    }
  }
  print(printer, kFormFeed);
  if (!printer.end()) throw suite::ProgramFailure{suite::printerFailure(printer.status())};
  return Screen::dial;
}

}  // namespace duat
