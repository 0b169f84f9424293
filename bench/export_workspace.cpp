/*
 * Runs the library export in this process on a scripted terminal and times one stage of it. Each
 * timed method writes a script of keys and marks, and runExport plays it against the real disk and
 * a printer file. The marks store the time in the method's Stage while the program runs, so the
 * seconds can be read only once runExport has returned. Runs share the temporary directory and the
 * libraries the constructor built there, and the name of the last airport shows that a listing or
 * report got to its end.
 */
#include "bench/export_workspace.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "bench/floors.h"
#include "bench/full_libraries.h"
#include "libexport/library_export.h"
#include "libexport/model/library_layout.h"
#include "suite/base/exits.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/posix_disk.h"
#include "suite/program/platform.h"
#include "testing/doubles/virtual_terminal.h"

namespace bench {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;
using suite::testing::VirtualTerminal;
namespace keys = suite::keys;

constexpr const char* kPrinterFile = "report.prn";
constexpr suite::Key kAltX = suite::Key::extended(suite::scan::kAltX);
constexpr int kAirportsPerPage = 7;
constexpr int kPauseMs = 3000;
constexpr std::string_view kSelectionTitle = "Aviscribe Library eXport";
constexpr std::string_view kCompleted = "Task Completed";

// The start and end of a stage, marked by the script when the program
// reaches them.
struct Stage {
  Clock::time_point started;
  Clock::time_point ended;
  double seconds() const { return std::chrono::duration<double>(ended - started).count(); }
};

// A script step: the time now, then a check that the screen shows text.
std::function<void()> markAt(const VirtualTerminal& terminal, Clock::time_point& at, std::string_view text) {
  // The step runs later, inside the program, so terminal, at and the characters behind text must
  // outlive the script. The time is taken before the search, which keeps the check out of the
  // figure.
  return [&terminal, &at, text] {
    at = Clock::now();
    if (terminal.lastScreen().find(text) == std::string::npos) {
      throw std::runtime_error("\"" + std::string(text) + "\" is not on the screen:\n" +
                               terminal.lastScreen());
    }
  };
}

// Runs the export to its end; started, when given, is marked just before the
// program starts.
void runExport(const fs::path& directory, VirtualTerminal& terminal, Clock::time_point* started = nullptr) {
  suite::testing::FixedClock clock;
  suite::host::PosixDisk disk(directory, {});
  suite::host::HostPrinters printers({kPrinterFile, "lpt2.prn", "lpt3.prn"}, directory);
  // Marked once the disk and printers exist: setting them up is not counted, building the platform
  // is.
  if (started != nullptr) *started = Clock::now();
  suite::Platform platform(terminal, clock, disk, printers);
  try {
    libexport::LibraryExport(platform).startLibraryExport();
  } catch (const suite::ProgramEnd& end) {
    // The program ends by throwing ProgramEnd. Only status 0 with the whole script used up is a
    // good run; another status, steps left over or a plain return all reach the throw below.
    if (end.exitStatus == 0 && terminal.scriptDone()) return;
  }
  throw std::runtime_error("the export did not end with Alt-Q:\n" + terminal.lastScreen());
}

std::size_t linesIn(const std::string& bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

// directory_ is declared before lastAirport_, so it exists when the libraries are built into it;
// keep that order.
ExportWorkspace::ExportWorkspace(int airportCount)
    : airportCount_(airportCount), lastAirport_(buildScaledLibraries(directory_.path(), airportCount)) {}

int ExportWorkspace::pageTurns() const {
  // Pages rounded up, less the first, which is shown without a key: 2999 airports fill 429 pages
  // and need 428 turns. It takes at least one airport.
  return (airportCount_ + kAirportsPerPage - 1) / kAirportsPerPage - 1;
}

std::vector<fs::path> ExportWorkspace::startUpFiles() const {
  std::vector<fs::path> files{directory() / libexport::kColorSchemeFile};
  for (const libexport::LibraryKind kind :
       {libexport::LibraryKind::airportLibrary, libexport::LibraryKind::userLibrary,
        libexport::LibraryKind::vorLibrary}) {
    const libexport::LibraryLayout& layout = libexport::layoutOf(kind);
    files.push_back(directory() / layout.nameFile);
    files.push_back(directory() / layout.positionFile);
  }
  return files;
}

fs::path ExportWorkspace::exportFile() const { return directory() / "avlx.dat"; }

fs::path ExportWorkspace::printedFile() const { return directory() / kPrinterFile; }

double ExportWorkspace::startUp() {
  VirtualTerminal terminal;
  Stage stage;
  // The script marks only the end here; the start is marked by runExport, before the program can
  // ask for a key.
  terminal.then(markAt(terminal, stage.ended, kSelectionTitle)).key(keys::kAltQ);
  runExport(directory(), terminal, &stage.started);
  return stage.seconds();
}

double ExportWorkspace::exportToDisk() {
  VirtualTerminal terminal;
  Stage stage;
  // The number of Down keys before y picks the output: one for the disk here, two for the display
  // in turnPages. printReport leaves the selection as it comes up.
  terminal.keys({keys::kRight, keys::kDown}).type("y");
  terminal.then(markAt(terminal, stage.started, kSelectionTitle)).key(kAltX);
  // The pause follows the mark, so it is not part of the time.
  terminal.then(markAt(terminal, stage.ended, kCompleted)).wait(kPauseMs).key(keys::kAltQ);
  runExport(directory(), terminal);
  // The file must hold one line for each airport, so a short export cannot pass as a fast one.
  if (const std::size_t lines = linesIn(fileBytes(exportFile()));
      lines != static_cast<std::size_t>(airportCount_))
    throw std::runtime_error("avlx.dat holds " + std::to_string(lines) + " lines");
  return stage.seconds();
}

double ExportWorkspace::turnPages() {
  VirtualTerminal terminal;
  Stage stage;
  terminal.keys({keys::kRight, keys::kDown, keys::kDown}).type("y").key(kAltX);
  terminal.then(markAt(terminal, stage.started, "PgDn    PgUp    Esc"));
  for (int turn = 0; turn < pageTurns(); ++turn) terminal.key(keys::kPgDn);
  // The mark checks that the last page was reached. The PgDn after it is outside the timed stage.
  terminal.then(markAt(terminal, stage.ended, lastAirport_)).keys({keys::kPgDn, keys::kAltQ});
  runExport(directory(), terminal);
  return stage.seconds();
}

double ExportWorkspace::printReport() {
  // A report left by an earlier run would satisfy the check at the end. A missing file is no error
  // for remove.
  fs::remove(printedFile());
  VirtualTerminal terminal;
  Stage stage;
  // The report looks for Esc before every entry; none comes.
  constexpr int kLooksForEsc = 1 << 30;
  terminal.key(kAltX);
  // The stage starts at the completion message, so the work before it stays out of the figure.
  terminal.then(markAt(terminal, stage.started, kCompleted)).wait(kPauseMs).idlePolls(kLooksForEsc);
  terminal.then(markAt(terminal, stage.ended, kSelectionTitle)).key(keys::kAltQ);
  runExport(directory(), terminal);
  // The selection screen coming back does not show that everything was printed, so the file is
  // searched for the last airport.
  if (fileBytes(printedFile()).find(lastAirport_) == std::string::npos)
    throw std::runtime_error("the report does not reach " + lastAirport_);
  return stage.seconds();
}

}  // namespace bench
