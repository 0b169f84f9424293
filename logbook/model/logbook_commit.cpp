/*
 * Changes the profile and the flight log together, so that the totals and the flights behind them
 * stay in step. A change is a pair, the profile's replacement first and the log's append or
 * replacement second, handed to the suite's commit with the intent file's name and mark, the check
 * problemOf and a reader for the earlier intent form. commitFlights and commitProfile finish a
 * pending change before they start their own. Saving the profile alone touches one file and goes
 * through saveProfile without a pair.
 */
#include "logbook/model/logbook_commit.h"

#include <charconv>
#include <cstdint>

#include "logbook/model/currency_entries.h"

namespace logbook {
namespace {

constexpr std::string_view kProfileName = "pl.dat";
constexpr std::string_view kFlightLogName = "pllog.dat";
constexpr std::string_view kIntentName = "plintent.dat";
constexpr std::string_view kIntentMark = "AVPL INTENT 2";

using suite::FileChange;
using suite::takeLine;
using Outcome = CommitResult::Outcome;

// The whole line must be decimal digits: an empty line, a sign, a blank, "12x" or a number too
// large for 64 bits gives nothing.
std::optional<std::uint64_t> takeNumber(std::string_view& bytes) {
  const std::optional<std::string_view> line = takeLine(bytes);
  std::uint64_t value = 0;
  if (!line || line->empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
  if (error != std::errc() || end != line->data() + line->size()) return std::nullopt;
  return value;
}

FileChange profileChange(std::string bytes) {
  return {FileChange::Kind::replace, std::string(kProfileName), std::move(bytes), FileChange::kUnrecorded};
}

FileChange logChange(FileChange::Kind kind, std::string bytes, std::int64_t oldLength) {
  return {kind, std::string(kFlightLogName), std::move(bytes), oldLength};
}

// Appended bytes are whole flight records (after a comma that restores a
// lost final one).
bool wholeRecords(std::string_view bytes) {
  // The restoring comma belongs to the record before. Left in place, it would read as an empty
  // first item and shift the rest, so that the code of the first new record became remarks. An
  // append without a record is refused too.
  if (bytes.starts_with(',')) bytes.remove_prefix(1);
  return !parseFlightLog(bytes).empty() && logTailOf(bytes) == LogTail::whole && !logDamageOf(bytes).any();
}

// Clearing a profile that is already cleared changes nothing, so equal bytes before and after mean
// zero totals and empty currency entries, whatever the profile texts are.
bool isResetProfile(const LogbookProfile& profile) {
  LogbookProfile cleared = profile;
  clearLoggedData(cleared);
  return profileBytes(cleared) == profileBytes(profile);
}

// What the logbook finds wrong with the changes of an intent.
std::string problemOf(const std::vector<FileChange>& changes) {
  // The order of the pair is fixed, profile first and log second, and the size is tested before
  // either is indexed. An empty result means no problem.
  if (changes.size() != 2 || changes[0].kind != FileChange::Kind::replace ||
      changes[0].file != kProfileName || changes[1].file != kFlightLogName) {
    return "it is not a change of the logbook";
  }
  const ProfileRead profile = parseProfile(changes[0].bytes);
  if (!profile.profile) return "its profile is not whole";
  const FileChange& log = changes[1];
  if (log.kind == FileChange::Kind::append) {
    return wholeRecords(log.bytes) ? "" : "its flight is not a whole record";
  }
  if (!log.bytes.empty()) return wholeRecords(log.bytes) ? "" : "its log is not whole flight records";
  // The earlier form did not record the log's length before a reset.
  if (log.oldLength == FileChange::kUnrecorded && !isResetProfile(*profile.profile)) {
    return "its reset keeps hours in the totals";
  }
  return "";
}

// Whatever state the earlier change is in, the new one has not begun, so a failure is reported as
// notDone.
CommitResult finishEarlierChange(suite::Disk& disk, const LogbookFiles& files) {
  CommitResult finished = finishPendingChange(disk, files);
  if (finished.ok()) return finished;
  return {Outcome::notDone, "an earlier change cannot be finished: " + finished.problem};
}

}  // namespace

// The names are joined without a separator, so directory must be empty or end in one: "data/"
// gives "data/pl.dat", but "data" gives "datapl.dat".
LogbookFiles logbookFilesIn(std::string_view directory) {
  const std::string path(directory);
  return {path, path + std::string(kProfileName), path + std::string(kFlightLogName),
          path + std::string(kIntentName)};
}

suite::CommitFiles logbookCommitFiles(const LogbookFiles& files) {
  return {files.directory,
          std::string(kIntentName),
          std::string(kIntentMark),
          {std::string(kProfileName), std::string(kFlightLogName)},
          problemOf,
          parseEarlierIntent};
}

// "AVPL INTENT 1", the kind ("append" or "reset"), the log's old length, the
// sizes of the appended bytes and of the profile, those bytes, "END".
std::optional<std::vector<FileChange>> parseEarlierIntent(std::string_view bytes) {
  constexpr std::string_view kEarlierMark = "AVPL INTENT 1\n";
  constexpr std::string_view kEnd = "END\n";
  if (!bytes.starts_with(kEarlierMark)) return std::nullopt;
  bytes.remove_prefix(kEarlierMark.size());
  const std::optional<std::string_view> kind = takeLine(bytes);
  // A missing line is refused here as well, since an empty optional is unequal to both words.
  if (kind != "append" && kind != "reset") return std::nullopt;
  const std::optional<std::uint64_t> logLength = takeNumber(bytes);
  const std::optional<std::uint64_t> logCount = takeNumber(bytes);
  const std::optional<std::uint64_t> profileCount = takeNumber(bytes);
  // The sizes are tested in this order so that no unsigned subtraction wraps: the log bytes must
  // fit before they are taken off, then the profile bytes. With sizes 54 and 300, exactly 358
  // bytes must remain, the last 4 being "END\n". The old length is bounded because it is cast to a
  // signed number below.
  if (!logLength || !logCount || !profileCount || *logLength > INT64_MAX || *logCount > bytes.size() ||
      *profileCount > bytes.size() - *logCount || bytes.size() - *logCount - *profileCount != kEnd.size() ||
      !bytes.ends_with(kEnd)) {
    return std::nullopt;
  }
  std::string logBytes(bytes.substr(0, *logCount));
  std::string profile(bytes.substr(*logCount, *profileCount));
  // The recorded length is dropped for a reset; kUnrecorded makes problemOf insist on a cleared
  // profile instead.
  if (kind == "reset") {
    if (!logBytes.empty()) return std::nullopt;
    return std::vector<FileChange>{profileChange(std::move(profile)),
                                   logChange(FileChange::Kind::replace, "", FileChange::kUnrecorded)};
  }
  return std::vector<FileChange>{
      profileChange(std::move(profile)),
      logChange(FileChange::Kind::append, std::move(logBytes), static_cast<std::int64_t>(*logLength))};
}

CommitResult commitFlight(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                          const FlightRecord& record) {
  return commitFlights(disk, files, profile, {record});
}

CommitResult commitFlights(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                           const std::vector<FlightRecord>& records) {
  // A pending change may still alter the log, so it is finished before the log's tail is examined.
  if (CommitResult earlier = finishEarlierChange(disk, files); !earlier.ok()) return earlier;
  suite::FileBytes log = disk.readFile(files.flightLogFile);
  // A log that does not exist yet counts as an empty one; any other read error stops the commit.
  if (log.status.error == suite::DiskError::fileNotFound) log.status = {};
  if (!log.ok()) return {Outcome::notDone, files.flightLogFile + " cannot be read: " + log.status.reason};
  const LogTail tail = logTailOf(log.bytes);
  // A new record would run into the unfinished one and be read as part of it.
  if (tail == LogTail::cutOff) {
    return {Outcome::notDone, "the flight log " + files.flightLogFile + " ends in a cut-off record"};
  }
  std::string appended = tail == LogTail::missingFinalComma ? "," : "";
  for (const FlightRecord& record : records) appended += flightRecordBytes(record);
  // The profile is written as given: its totals must already include these flights, as nothing
  // here adds their hours.
  return suite::commitChanges(
      disk, logbookCommitFiles(files),
      {profileChange(profileBytes(profile)), logChange(FileChange::Kind::append, std::move(appended), 0)});
}

CommitResult commitReset(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile) {
  return commitLog(disk, files, profile, {});
}

// The old log is replaced whole and never read here, so a cut-off record at its end does not stop
// this as it stops commitFlights. With no records the log becomes empty, which is how commitReset
// works.
CommitResult commitLog(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                       const std::vector<FlightRecord>& records) {
  std::string log;
  for (const FlightRecord& record : records) log += flightRecordBytes(record);
  return suite::commitChanges(
      disk, logbookCommitFiles(files),
      {profileChange(profileBytes(profile)), logChange(FileChange::Kind::replace, std::move(log), 0)});
}

CommitResult commitProfile(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile) {
  // If the pending change were left until after this save, finishing it later would put its older
  // profile over the new one.
  if (CommitResult earlier = finishEarlierChange(disk, files); !earlier.ok()) return earlier;
  const suite::DiskStatus saved = saveProfile(disk, files.profileFile, profile);
  if (!saved.ok()) return {Outcome::notDone, saved.reason};
  return {};
}

CommitResult finishPendingChange(suite::Disk& disk, const LogbookFiles& files) {
  return suite::finishPendingCommit(disk, logbookCommitFiles(files));
}

}  // namespace logbook
