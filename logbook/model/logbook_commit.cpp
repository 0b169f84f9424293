#include "logbook/model/logbook_commit.h"

#include <charconv>

namespace logbook {
namespace {

constexpr std::string_view kIntentMark = "AVPL INTENT 1\n";
constexpr std::string_view kIntentEnd = "END\n";

using Outcome = CommitResult::Outcome;

std::string_view kindName(CommitIntent::Kind kind) {
  return kind == CommitIntent::Kind::appendFlight ? "append" : "reset";
}

// Takes one "text\n" line off the front of bytes.
std::optional<std::string_view> takeLine(std::string_view& bytes) {
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(0, newline);
  bytes.remove_prefix(newline + 1);
  return line;
}

std::optional<std::uint64_t> takeNumber(std::string_view& bytes) {
  const std::optional<std::string_view> line = takeLine(bytes);
  std::uint64_t value = 0;
  if (!line || line->empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
  if (error != std::errc() || end != line->data() + line->size()) return std::nullopt;
  return value;
}

std::optional<std::string> takeBytes(std::string_view& bytes, std::uint64_t count) {
  if (count > bytes.size()) return std::nullopt;
  std::string taken(bytes.substr(0, count));
  bytes.remove_prefix(count);
  return taken;
}

CommitResult failed(Outcome outcome, std::string problem) { return {outcome, std::move(problem)}; }

std::string fileProblem(std::string_view file, std::string_view what, const suite::DiskStatus& status) {
  return std::string(file) + " " + std::string(what) + ": " + status.reason;
}

// A file that may be missing: its bytes, and whether it is there.
struct FileRead {
  suite::DiskStatus status;
  bool exists = false;
  std::string bytes;
};

FileRead readOptional(suite::Disk& disk, std::string_view file) {
  FileRead read;
  read.status = disk.readFile(file, read.bytes);
  read.exists = read.status.ok();
  if (read.status.error == suite::DiskError::fileNotFound) read.status = {};
  return read;
}

// The log as an append finds it; the reset does not need to read it.
FileRead logFor(suite::Disk& disk, const LogbookFiles& files, const CommitIntent& intent) {
  if (intent.kind == CommitIntent::Kind::resetLog) return {};
  return readOptional(disk, files.flightLogFile);
}

// Brings the log to what the intent says: empty, or its old bytes followed by
// the appended ones. Only the part of the append that is missing is written;
// a log that does not continue as the intent says is left alone. log is the
// log as it stands (read by logFor).
CommitResult applyToLog(suite::Disk& disk, const LogbookFiles& files, const CommitIntent& intent,
                        const FileRead& log) {
  suite::DiskStatus status;
  if (intent.kind == CommitIntent::Kind::resetLog) {
    status = disk.replaceFile(files.flightLogFile, "");
    if (!status.ok())
      return failed(Outcome::notDone, fileProblem(files.flightLogFile, "could not be emptied", status));
    return {};
  }
  if (!log.status.ok())
    return failed(Outcome::notDone, fileProblem(files.flightLogFile, "cannot be read", log.status));
  const std::string_view bytes = log.bytes;
  const std::string_view appended = bytes.size() >= intent.logLength ? bytes.substr(intent.logLength) : "";
  if (bytes.size() < intent.logLength || !std::string_view(intent.logBytes).starts_with(appended)) {
    return failed(Outcome::notDone,
                  "the flight log " + files.flightLogFile + " has changed since the flight was logged");
  }
  if (appended.size() == intent.logBytes.size()) return {};
  status = disk.appendFile(files.flightLogFile, std::string_view(intent.logBytes).substr(appended.size()));
  if (!status.ok())
    return failed(Outcome::notDone, fileProblem(files.flightLogFile, "could not be written", status));
  return {};
}

CommitResult replaceProfile(suite::Disk& disk, const LogbookFiles& files, std::string_view bytes) {
  if (const suite::DiskStatus saved = disk.replaceFile(files.profileFile, bytes); !saved.ok()) {
    return failed(Outcome::notDone, fileProblem(files.profileFile, "could not be saved", saved));
  }
  return {};
}

// The profile first, then the log: the profile is small and can be put back.
CommitResult applyIntent(suite::Disk& disk, const LogbookFiles& files, const CommitIntent& intent,
                         const FileRead& log) {
  if (CommitResult saved = replaceProfile(disk, files, intent.profileBytes); !saved.ok()) return saved;
  return applyToLog(disk, files, intent, log);
}

// A change an earlier commit left pending is finished before the next one,
// whose intent would write over it; notDone while it cannot be finished.
CommitResult finishEarlierChange(suite::Disk& disk, const LogbookFiles& files) {
  CommitResult finished = finishPendingChange(disk, files);
  if (finished.ok()) return finished;
  return failed(Outcome::notDone, "an earlier change cannot be finished: " + finished.problem);
}

// Puts the profile back as it was before a change that could not be made.
bool restoreProfile(suite::Disk& disk, const LogbookFiles& files, const FileRead& before) {
  const suite::DiskStatus restored =
      before.exists ? disk.replaceFile(files.profileFile, before.bytes) : disk.deleteFile(files.profileFile);
  return restored.ok() || (!before.exists && restored.error == suite::DiskError::fileNotFound);
}

// Gives up a change whose intent is written: notDone once the intent is gone,
// else pending, since the next start would then finish the change.
CommitResult giveUp(suite::Disk& disk, const LogbookFiles& files, CommitResult result) {
  if (!disk.deleteFile(files.intentFile).ok()) result.outcome = Outcome::pending;
  return result;
}

// log is the log as it stands (read by logFor). The profile is put back only
// when it was replaced: a failed replace leaves it as it was, and putting it
// back would need the room that was just missing.
CommitResult commit(suite::Disk& disk, const LogbookFiles& files, const CommitIntent& intent,
                    const FileRead& log) {
  const FileRead profileBefore = readOptional(disk, files.profileFile);
  if (!profileBefore.status.ok()) {
    return failed(Outcome::notDone, fileProblem(files.profileFile, "cannot be read", profileBefore.status));
  }
  if (const suite::DiskStatus status = disk.replaceFile(files.intentFile, intentBytes(intent));
      !status.ok()) {
    return failed(Outcome::notDone, fileProblem(files.intentFile, "could not be written", status));
  }
  if (CommitResult saved = replaceProfile(disk, files, intent.profileBytes); !saved.ok()) {
    return giveUp(disk, files, std::move(saved));
  }
  CommitResult result = applyToLog(disk, files, intent, log);
  if (result.ok()) {
    // The change is made; an intent left behind only repeats it.
    disk.deleteFile(files.intentFile);
    return result;
  }
  if (restoreProfile(disk, files, profileBefore)) return giveUp(disk, files, result);
  result.outcome = Outcome::pending;
  return result;
}

}  // namespace

LogbookFiles logbookFilesIn(std::string_view directory) {
  const std::string path(directory);
  return {path + "pl.dat", path + "pllog.dat", path + "plintent.dat"};
}

std::string intentBytes(const CommitIntent& intent) {
  std::string bytes(kIntentMark);
  bytes += std::string(kindName(intent.kind)) + "\n";
  bytes += std::to_string(intent.logLength) + "\n";
  bytes += std::to_string(intent.logBytes.size()) + "\n";
  bytes += std::to_string(intent.profileBytes.size()) + "\n";
  bytes += intent.logBytes + intent.profileBytes;
  bytes += kIntentEnd;
  return bytes;
}

std::optional<CommitIntent> parseIntent(std::string_view bytes) {
  if (!bytes.starts_with(kIntentMark)) return std::nullopt;
  bytes.remove_prefix(kIntentMark.size());
  CommitIntent intent;
  const std::optional<std::string_view> kind = takeLine(bytes);
  if (kind == kindName(CommitIntent::Kind::resetLog)) {
    intent.kind = CommitIntent::Kind::resetLog;
  } else if (kind != kindName(CommitIntent::Kind::appendFlight)) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> logLength = takeNumber(bytes);
  const std::optional<std::uint64_t> logBytes = takeNumber(bytes);
  const std::optional<std::uint64_t> profileBytes = takeNumber(bytes);
  if (!logLength || !logBytes || !profileBytes) return std::nullopt;
  std::optional<std::string> appended = takeBytes(bytes, *logBytes);
  std::optional<std::string> profile = takeBytes(bytes, *profileBytes);
  if (!appended || !profile || bytes != kIntentEnd) return std::nullopt;
  intent.logLength = *logLength;
  intent.logBytes = std::move(*appended);
  intent.profileBytes = std::move(*profile);
  return intent;
}

CommitResult commitFlight(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile,
                          const FlightRecord& record) {
  if (CommitResult earlier = finishEarlierChange(disk, files); !earlier.ok()) return earlier;
  const FileRead log = readOptional(disk, files.flightLogFile);
  if (!log.status.ok())
    return failed(Outcome::notDone, fileProblem(files.flightLogFile, "cannot be read", log.status));
  const std::string_view bytes = log.bytes;
  const LogTail tail = logTailOf(bytes);
  if (tail == LogTail::cutOff) {
    return failed(Outcome::notDone, "the flight log " + files.flightLogFile + " ends in a cut-off record");
  }
  CommitIntent intent;
  intent.kind = CommitIntent::Kind::appendFlight;
  intent.logLength = bytes.size();
  intent.logBytes = (tail == LogTail::missingFinalComma ? "," : "") + flightRecordBytes(record);
  intent.profileBytes = profileBytes(profile);
  return commit(disk, files, intent, log);
}

CommitResult commitReset(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile) {
  if (CommitResult earlier = finishEarlierChange(disk, files); !earlier.ok()) return earlier;
  CommitIntent intent;
  intent.kind = CommitIntent::Kind::resetLog;
  intent.profileBytes = profileBytes(profile);
  return commit(disk, files, intent, logFor(disk, files, intent));
}

CommitResult commitProfile(suite::Disk& disk, const LogbookFiles& files, const LogbookProfile& profile) {
  if (CommitResult earlier = finishEarlierChange(disk, files); !earlier.ok()) return earlier;
  const suite::DiskStatus saved = saveProfile(disk, files.profileFile, profile);
  if (!saved.ok()) return failed(Outcome::notDone, saved.reason);
  return {};
}

CommitResult finishPendingChange(suite::Disk& disk, const LogbookFiles& files) {
  const FileRead read = readOptional(disk, files.intentFile);
  // A drive or directory that is not there holds no intent; the profile's
  // load says what is wrong with it.
  const suite::DiskError error = read.status.error;
  if (error == suite::DiskError::notReady || error == suite::DiskError::pathNotFound) return {};
  if (!read.status.ok())
    return failed(Outcome::notDone, fileProblem(files.intentFile, "cannot be read", read.status));
  if (read.exists) {
    const std::optional<CommitIntent> intent = parseIntent(read.bytes);
    if (!intent) {
      return failed(Outcome::notDone, "the file " + files.intentFile + " is damaged");
    }
    if (CommitResult applied = applyIntent(disk, files, *intent, logFor(disk, files, *intent));
        !applied.ok()) {
      return applied;
    }
    if (const suite::DiskStatus removed = disk.deleteFile(files.intentFile); !removed.ok()) {
      return failed(Outcome::notDone, fileProblem(files.intentFile, "could not be removed", removed));
    }
  }
  for (const std::string& file : {files.profileFile, files.flightLogFile, files.intentFile}) {
    disk.removeLeftoverTemporaries(file);
  }
  return {};
}

}  // namespace logbook
