/*
 * Runs the logbook program unattended in a temporary directory, so that benchmarks can time a
 * whole report. The constructor writes the files the program reads, printReport runs it over them,
 * and the other methods read, measure or delete what it printed. Runs share nothing but the
 * directory: terminal, clock, disk, printers and state are built anew for a run, so what one
 * leaves behind reaches the next only through files.
 */
#include "bench/report_workspace.h"

#include <stdexcept>

#include "bench/floors.h"
#include "bench/logbook_files.h"
#include "logbook/logbook.h"
#include "suite/base/exits.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/host/pdf/pdf_printer.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"
#include "testing/doubles/virtual_terminal.h"

namespace bench {
namespace fs = std::filesystem;
namespace {

suite::SuiteState reportState() {
  suite::SuiteState state;
  state.suiteDate = kLogbookDate;
  state.setOption(13, 0);
  state.setOption(20, 2);
  state.colors = suite::ColorRoles{7, 14, 4, 7, 1, 4};
  // Slots count from 1 and the array from 0: slot 1 takes kDemoAircraft[0].
  for (std::size_t slot = 1; slot <= kDemoAircraft.size(); ++slot)
    state.aircraftList[slot] = kDemoAircraft[slot - 1];
  return state;
}

}  // namespace

ReportWorkspace::ReportWorkspace(int flightCount) : flightCount_(flightCount) {
  writeLogbook(directory_.path(), {.flights = flightCount});
  suite::host::PosixDisk disk(directory_.path(), {});
  writeFile(disk, "avwrnd.dat", "");
  // Has to exist before removePrinted or pdfBytes runs, since a directory_iterator throws on a
  // missing directory.
  fs::create_directory(directory_.path() / "pdf");
}

void ReportWorkspace::printReport(bool asPdf) { printLogbookReport(directory_.path(), asPdf); }

void printLogbookReport(const fs::path& directory, bool asPdf) {
  suite::testing::VirtualTerminal terminal;
  terminal.type("PA");
  suite::testing::FixedClock clock;
  suite::host::PosixDisk disk(directory, {});
  suite::host::HostPrinters printers(
      {asPdf ? "pdf:pdf" : ReportWorkspace::kPrinterFile, "lpt2.prn", "lpt3.prn"}, directory, nullptr,
      suite::host::pdfPrinterPort, "avpl");
  suite::Platform platform(terminal, clock, disk, printers);
  suite::SuiteState state = reportState();
  try {
    logbook::Logbook(platform, state).startLogbook();
  } catch (const suite::ProgramEnd& end) {
    // A good run also arrives as an exception. Both conditions are needed: an end with typed keys
    // still unread, say before the A, falls through to the error below, as does a plain return.
    if (end.next == suite::ProgramEnd::Next::startMenu && terminal.scriptDone()) return;
  }
  throw std::runtime_error("the report did not run to its end:\n" + terminal.lastScreen());
}

std::string ReportWorkspace::printedBytes() const { return fileBytes(printedFile()); }

void ReportWorkspace::removePrinted() const {
  fs::remove(printedFile());
  for (const fs::directory_entry& pdf : fs::directory_iterator(directory_.path() / "pdf"))
    fs::remove(pdf.path());
}

// The sum over the PDFs present, 0 when there are none. It is the size of one report only if
// removePrinted ran before the last print.
std::uintmax_t ReportWorkspace::pdfBytes() const {
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& pdf : fs::directory_iterator(directory_.path() / "pdf"))
    bytes += fs::file_size(pdf.path());
  return bytes;
}

}  // namespace bench
