#pragma once

#include <string>
#include <vector>

#include "suite/files/disk.h"
#include "tools/avlib/csv_table.h"
#include "tools/avlib/ourairports.h"

namespace avlib {

// How a build ended: what was refused (nothing is written then), or what
// was written.
struct BuildOutcome {
  std::vector<Refusal> refusals;
  std::vector<std::string> written;  // lines for the user: counts, files kept
  std::vector<Refusal> warnings;     // values of rows taken that could not be used
  // False only when a change of the files was begun and cannot be finished
  // now: its intent stays, and the next run of avlib or avlx finishes it.
  bool oldFilesKept = true;
  bool ok() const { return refusals.empty(); }
};

// Builds the three libraries from airports.csv, users.csv and vors.csv on
// sources into target, with "avst.dat" (colour scheme 1), "avil.dat" and
// "avin.dat" where target has none (those that are there are kept). Every
// row is checked before anything is written; then the files are replaced as
// one commit (libexport::libraryCommitFiles), which a build cut off earlier is
// finished by first. A refused row or a failed write leaves the old files as
// they were.
BuildOutcome buildLibraries(suite::Disk& sources, suite::Disk& target);

// Writes the libraries read from the published files as buildLibraries
// does; a user library that was not read is left as it is. Refusals of the
// reading are kept and write nothing.
BuildOutcome writeLibraries(suite::Disk& target, const PublishedLibraries& libraries);

// Builds the libraries from airports.csv, runways.csv,
// airport-frequencies.csv and navaids.csv on sources as published, with the
// user airports from userFile on userDisk when there is one (else the user
// library in target is kept), as buildLibraries writes them.
BuildOutcome buildFromPublished(suite::Disk& sources, suite::Disk* userDisk, std::string_view userFile,
                                suite::Disk& target, const Selection& selection);

}  // namespace avlib
