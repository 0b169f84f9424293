#pragma once

#include <ostream>
#include <string>

#include "logbook/csv/logbook_import.h"
#include "suite/host/io/posix_disk.h"

namespace logbook::csv {

// An import as the command line asks for it.
struct ImportCommand {
  std::string file;
  std::string statePath;
  ImportChoices choices;
  bool dryRun = false;
};

// The import of avplcsv on the real files: the state file as read
// (stateBytes), the logbook held against avpl (pl.lck) for the whole run,
// the aircraft written into the state file by its safe replace before the
// logbook's own commit, and put back when that commit changes nothing.
// Returns the exit status: 0, or 1 with the reason on err.
int runImport(const ImportCommand& command, const std::string& stateBytes, suite::host::PosixDisk& disk,
              std::ostream& out, std::ostream& err);

}  // namespace logbook::csv
