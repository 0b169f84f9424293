/*
 * Starts the library export: it holds the help text and hands the program to the suite's runner,
 * which supplies the platform.
 */
#include "libexport/library_export.h"
#include "suite/host/program_runner.h"
#include "suite/program/command_line.h"

namespace {

const std::string kExportAbout =
    "The library export: the records of one of the suite's navigation libraries\n"
    "(the airports, the pilot's own airports, the VORs), limited to a state and a\n"
    "box of latitude and longitude if wished, to the printer, to the sorted text\n"
    "file avlx.dat, or page by page to the screen. Alt-Q ends it.\n\n"
    "Files, in the current directory: the libraries avwn.dat, avwl.dat,\n"
    "avwrnd.dat (airports), avun.dat, avul.dat, avurnd.dat (user airports),\n"
    "avvn.dat, avvl.dat, avvrnd.dat (VORs), avil.dat, avin.dat and the colour\n"
    "scheme avst.dat, all built by avlib; avlx.$$$ and avlx.dat, the export.\n"
    "Settings: " +
    suite::printerSettingHelp("avlx", true, {"each report", "in the current"}) + ".\n";

// Has to stay below kExportAbout: objects in one source file are initialised in the order of their
// definitions, and this one takes the finished text.
const suite::ProgramUsage kExportUsage{"avlx", "", kExportAbout, 0, 0};

}  // namespace

int main(int argc, char** argv) {
  // A status returned here means that the command line has already settled the run, so the export
  // is not started.
  if (const auto status = suite::host::checkProgramCommandLine(kExportUsage, argc, argv)) return *status;
  return suite::host::runPlainProgram(
      argc, argv, [](suite::Platform& platform) { libexport::LibraryExport(platform).startLibraryExport(); },
      suite::host::Printing::reports);
}
