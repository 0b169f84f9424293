#pragma once

#include <string>
#include <string_view>

#include "suite/files/disk.h"

namespace logbook {

// What writeDemoLogbook did.
struct DemoFilesOutcome {
  enum class Result { written, alreadyThere, notADate, failed };
  Result result = Result::written;
  std::string file;    // the file already there, or the one that could not be written
  std::string reason;  // the system's words for a failure
};

// Writes the demonstration logbook around suiteDate (MM-DD-YY) as "pl.dat"
// and "pllog.dat" on the disk's current directory, the log first so that a
// profile never stands without its flights. A logbook already there (either
// file) is left as it is.
DemoFilesOutcome writeDemoLogbook(suite::Disk& disk, std::string_view suiteDate);

}  // namespace logbook
