#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"
#include "suite/files/disk.h"
#include "suite/files/file_commit.h"

namespace logbook {

// The logbook's two files and, beside the profile, the intent file that makes
// a change of both one step: "plintent.dat" records what is about to change
// before either file does, so a run cut off at any point is finished by the
// next start.
struct LogbookFiles {
  std::string directory;  // a DOS prefix: "" or "d:\avpro\"
  std::string profileFile;
  std::string flightLogFile;
  std::string intentFile;
};
// The files in a directory given as a DOS prefix ("" or "d:\avpro\").
LogbookFiles logbookFilesIn(std::string_view directory);

// The commit of the pair: the profile replaced, then the log appended to or
// emptied. An intent is used only when its profile is one the profile's
// reader takes and its log bytes are whole flight records; one of the
// earlier form "AVPL INTENT 1" (no checksum, no old lengths) is read too,
// and its reset only with the totals of a reset.
suite::CommitFiles logbookCommitFiles(const LogbookFiles& files);
// The changes of an intent of the earlier form, or nothing.
std::optional<std::vector<suite::FileChange>> parseEarlierIntent(std::string_view bytes);

using CommitResult = suite::CommitResult;

// Appends the record to the log and replaces the profile with profile (the
// totals that include the flight) as one change. A log whose last record has
// lost its final comma gets it back first; a log that ends in a cut-off
// record is refused and nothing is written.
CommitResult commitFlight(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                          const FlightRecord& record);
// The same for several records, appended in their order (an import).
CommitResult commitFlights(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                           const std::vector<FlightRecord>& records);
// Empties the log and replaces the profile with profile as one change.
CommitResult commitReset(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile);
// Replaces the log with the records and the profile with profile as one
// change (an import that becomes the log).
CommitResult commitLog(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                       const std::vector<FlightRecord>& records);

// Replaces the profile (the totals of the flights logged and the profile
// changes). A change an earlier commit left pending is finished first, as
// the flight and the reset do: its intent would else put an older profile
// back at the next start. The problem of a failed replace is the system's reason.
CommitResult commitProfile(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile);

// At start: finishes the change an intent file records, if there is one, and
// removes what saves cut off left behind. notDone when the intent cannot be
// used (nothing is changed and it is kept for the pilot to look at); pending
// when the change was begun but cannot be finished.
CommitResult finishPendingChange(suite::Disk& disk, const LogbookFiles& files);

}  // namespace logbook
