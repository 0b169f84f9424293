#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"
#include "suite/disk.h"

namespace logbook {

// The logbook's two files and, beside the profile, the intent file that makes
// a change of both one step: "plintent.dat" records what is about to change
// before either file does, so a run cut off at any point is finished by the
// next start.
struct LogbookFiles {
  std::string profileFile;
  std::string flightLogFile;
  std::string intentFile;
};
// The files in a directory given as a DOS prefix ("" or "d:\avpro\").
LogbookFiles logbookFilesIn(std::string_view directory);

// A change of the pair: the bytes appended to the log at logLength (or the
// log emptied), and the whole new profile file.
struct CommitIntent {
  enum class Kind { appendFlight, resetLog };
  Kind kind = Kind::appendFlight;
  std::uint64_t logLength = 0;
  std::string logBytes;
  std::string profileBytes;
};
std::string intentBytes(const CommitIntent& intent);
// Nothing when the bytes are not a whole intent.
std::optional<CommitIntent> parseIntent(std::string_view bytes);

struct CommitResult {
  enum class Outcome {
    done,     // both files changed
    notDone,  // both files as they were
    pending,  // the intent stays: the next start finishes the change
  };
  Outcome outcome = Outcome::done;
  std::string problem;  // for notDone and pending: what went wrong, in words
  bool ok() const { return outcome == Outcome::done; }
};

// Appends the record to the log and replaces the profile with profile (the
// totals that include the flight) as one change. A log whose last record has
// lost its final comma gets it back first; a log that ends in a cut-off
// record is refused and nothing is written.
CommitResult commitFlight(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                          const FlightRecord& record);
// Empties the log and replaces the profile with profile as one change.
CommitResult commitReset(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile);

// Replaces the profile (the totals of the flights logged and the profile
// changes). A change an earlier commit left pending is finished first, as
// the flight and the reset do: its intent would else put an older profile
// back at the next start. The problem of a failed replace is the system's reason.
CommitResult commitProfile(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile);

// At start: finishes the change an intent file records, if there is one, and
// removes what saves cut off left behind. notDone when the change cannot be
// finished (the files are then left for the pilot to look at).
CommitResult finishPendingChange(suite::Disk& disk, const LogbookFiles& files);

}  // namespace logbook
