/*
 * Changes several files as one step by way of a checksummed intent file. commitChanges finishes
 * any earlier commit, reads every file it will change, saves the intent made by intentBytes, makes
 * the changes and deletes the intent; a failure midway is undone from the bytes read before.
 * finishPendingCommit takes the other path: it reads a left intent through parseIntent or the
 * earlier-form reader, and finishChanges compares each file with its recorded change to do just
 * what is lacking. The order matters: the intent must be written before the first file changes and
 * go only after the last.
 */
#include "suite/files/file_commit.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace suite {
namespace {

using Outcome = CommitResult::Outcome;

constexpr std::string_view kChangesWord = "changes ";
constexpr std::string_view kCheckWord = "check ";
constexpr std::string_view kReplaceWord = "replace";
constexpr std::string_view kAppendWord = "append";

std::uint32_t checksumOf(std::string_view bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes the length as a uInt: long intents go in parts.
  constexpr std::size_t kPart = 1U << 30U;
  for (std::size_t at = 0; at < bytes.size(); at += kPart) {
    const std::string_view part = bytes.substr(at, kPart);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(part.data()), static_cast<uInt>(part.size()));
  }
  return static_cast<std::uint32_t>(crc);
}

// Fills the digits from the right and keeps leading zeros, so 42 becomes "0000002a"; parseIntent
// accepts exactly eight digits.
std::string hexOf(std::uint32_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4U) text[static_cast<std::size_t>(i)] = kDigits[value & 15U];
  return text;
}

// Takes the next blank-ended word off the front of line.
std::string_view takeWord(std::string_view& line) {
  // Without a blank the whole line is the word and line ends up empty; taking from an empty line
  // gives an empty word, which numberOf and the kind test refuse.
  const std::size_t blank = std::min(line.find(' '), line.size());
  const std::string_view word = line.substr(0, blank);
  line.remove_prefix(std::min(blank + 1, line.size()));
  return word;
}

template <typename Number>
std::optional<Number> numberOf(std::string_view text, int base = 10) {
  Number value = 0;
  // A sign is refused here because from_chars would take a minus for a signed type, and negative
  // lengths are reserved for kMissing and kUnrecorded. Overflow and trailing characters give
  // nothing too.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string lengthText(std::int64_t length) {
  return length == FileChange::kMissing ? "-" : std::to_string(length);
}

// "KIND NAME OLDLENGTH COUNT", then the COUNT bytes and a line end.
std::optional<FileChange> takeChange(const CommitFiles& files, std::string_view& bytes,
                                     std::string& problem) {
  std::optional<std::string_view> line = takeLine(bytes);
  if (!line) return std::nullopt;
  FileChange change;
  const std::string_view kind = takeWord(*line);
  if (kind == kAppendWord) {
    change.kind = FileChange::Kind::append;
  } else if (kind != kReplaceWord) {
    return std::nullopt;
  }
  change.file = takeWord(*line);
  // An intent may steer writes only to the listed names, compared letter for letter, before any
  // path is built from them.
  if (std::find(files.names.begin(), files.names.end(), change.file) == files.names.end()) {
    problem = "it names a file it may not change (" + change.file + ")";
    return std::nullopt;
  }
  const std::string_view oldLength = takeWord(*line);
  const std::optional<std::uint64_t> count = numberOf<std::uint64_t>(takeWord(*line));
  if (oldLength == "-") {
    change.oldLength = FileChange::kMissing;
  } else if (const std::optional<std::int64_t> length = numberOf<std::int64_t>(oldLength)) {
    change.oldLength = *length;
  } else {
    return std::nullopt;
  }
  // The bytes are measured by count, so they may hold line ends themselves. count must be less
  // than what is left, for the line end behind them: "append a.dat 120 5" needs at least 6 more
  // bytes. The size test comes before the index it guards.
  if (!line->empty() || !count || *count >= bytes.size() || bytes[*count] != '\n') return std::nullopt;
  change.bytes = bytes.substr(0, *count);
  bytes.remove_prefix(*count + 1);
  return change;
}

CommitResult failed(Outcome outcome, std::string problem) { return {outcome, std::move(problem)}; }

std::string fileProblem(std::string_view path, std::string_view what, const DiskStatus& status) {
  return std::string(path) + " " + std::string(what) + ": " + status.reason;
}

// A file that may be missing: its bytes, and whether it is there.
struct FileRead {
  DiskStatus status;
  bool exists = false;
  std::string bytes;
};

FileRead readOptional(Disk& disk, std::string_view path) {
  FileBytes file = disk.readFile(path);
  FileRead read{file.status, file.ok(), std::move(file.bytes)};
  // A missing file is a state and not a failure: the status is reset and exists stays false. Other
  // errors keep their status.
  if (read.status.error == DiskError::fileNotFound) read.status = {};
  return read;
}

std::string_view whatFailed(const FileChange& change) {
  if (change.kind == FileChange::Kind::append) return "could not be written";
  return change.bytes.empty() ? "could not be emptied" : "could not be saved";
}

// Makes one change; rest is what an append still has to add.
DiskStatus make(Disk& disk, const CommitFiles& files, const FileChange& change, std::string_view rest) {
  if (change.kind == FileChange::Kind::append) return disk.appendFile(files.path(change.file), rest);
  return disk.replaceFile(files.path(change.file), change.bytes);
}

// Puts a file back as it was before its change.
bool putBack(Disk& disk, const CommitFiles& files, const FileChange& change, const FileRead& before) {
  const std::string path = files.path(change.file);
  // An append is undone this way too, by writing the whole earlier file; so before must hold the
  // bytes read ahead of the change.
  if (before.exists) return disk.replaceFile(path, before.bytes).ok();
  const DiskStatus removed = disk.deleteFile(path);
  return removed.ok() || removed.error == DiskError::fileNotFound;
}

// What a recorded change still has to do to the file as it stands: nothing
// when it is made, the bytes an append still lacks, or the whole change.
struct Remaining {
  bool made = false;
  std::string_view rest;  // for an append
  std::string problem;    // the file is neither as before nor as after
};

Remaining remainingOf(const CommitFiles& files, const FileChange& change, const FileRead& now) {
  const std::string path = files.path(change.file);
  if (!now.status.ok()) return {false, {}, fileProblem(path, "cannot be read", now.status)};
  const std::string changedSince = path + " has changed since the change was recorded";
  const std::int64_t length = static_cast<std::int64_t>(now.bytes.size());
  if (change.kind == FileChange::Kind::append) {
    const std::int64_t before = std::max<std::int64_t>(change.oldLength, 0);
    if ((!now.exists && before > 0) || length < before) return {false, {}, changedSince};
    const std::string_view appended = std::string_view(now.bytes).substr(static_cast<std::size_t>(before));
    // What follows the old length must be a beginning of the recorded bytes. With old length 100,
    // bytes "abcdef" and a file of 103 ending in "abc", the rest is "def"; a file of 107 no longer
    // fits.
    if (!std::string_view(change.bytes).starts_with(appended)) return {false, {}, changedSince};
    const std::string_view rest = std::string_view(change.bytes).substr(appended.size());
    return {rest.empty(), rest, {}};
  }
  // A missing file is not taken as made even when the new bytes are empty, so it still gets
  // created.
  if (now.exists && now.bytes == change.bytes) return {true, {}, {}};
  // The intent holds only the length of the old file, so length and presence decide whether a
  // replacement may still go ahead.
  const bool asBefore = change.oldLength == FileChange::kUnrecorded ||
                        (now.exists ? length == change.oldLength : change.oldLength == FileChange::kMissing);
  if (!asBefore) return {false, {}, changedSince};
  return {};
}

void removeLeftovers(Disk& disk, const CommitFiles& files) {
  std::vector<std::string> paths;
  for (const std::string& name : files.names) paths.push_back(files.path(name));
  paths.push_back(files.path(files.intentFile));
  disk.removeLeftoverTemporaries(paths);
}

// The changes an intent file holds, in this form or an earlier one.
IntentRead readIntent(const CommitFiles& files, std::string_view bytes) {
  // The mark line tells the forms apart. Without a reader for earlier forms all bytes go to
  // parseIntent, which refuses a wrong mark.
  if (bytes.starts_with(files.mark + "\n") || !files.readEarlierForm) return parseIntent(files, bytes);
  std::optional<std::vector<FileChange>> earlier = files.readEarlierForm(bytes);
  if (!earlier) return {std::nullopt, "it is not a whole intent"};
  return {std::move(earlier), {}};
}

// Finishes the changes of a checked intent; the intent stays when they cannot all be made.
CommitResult finishChanges(Disk& disk, const CommitFiles& files, const std::vector<FileChange>& changes) {
  const std::string intentPath = files.path(files.intentFile);
  if (files.check) {
    if (std::string problem = files.check(changes); !problem.empty())
      return failed(Outcome::notDone, intentPath + " cannot be used: " + problem);
  }
  // Every file is read and judged before the first write, so one that has changed since stops the
  // commit with nothing touched.
  std::vector<Remaining> remaining;
  std::vector<FileRead> states;
  states.reserve(changes.size());
  for (const FileChange& change : changes) {
    states.push_back(readOptional(disk, files.path(change.file)));
    remaining.push_back(remainingOf(files, change, states.back()));
    if (!remaining.back().problem.empty()) return failed(Outcome::notDone, remaining.back().problem);
  }
  bool written = false;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    // A commit cut off after its first change resumes here: that one is skipped, a half-made
    // append gets its rest, later ones are made whole.
    if (remaining[k].made) continue;
    if (const DiskStatus status = make(disk, files, changes[k], remaining[k].rest); !status.ok()) {
      return failed(written ? Outcome::pending : Outcome::notDone,
                    fileProblem(files.path(changes[k].file), whatFailed(changes[k]), status));
    }
    written = true;
  }
  if (const DiskStatus removed = disk.deleteFile(intentPath); !removed.ok()) {
    // All files are changed by now. If they stay as they are, the next start finds each change
    // made and only has to delete the intent.
    return failed(Outcome::pending, fileProblem(intentPath, "could not be removed", removed));
  }
  return {};
}

}  // namespace

std::optional<std::string_view> takeLine(std::string_view& bytes) {
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(0, newline);
  bytes.remove_prefix(newline + 1);
  return line;
}

std::string intentBytes(const CommitFiles& files, const std::vector<FileChange>& changes) {
  // A replacement of a missing file by "abc" reads "changes 1", "replace a.dat - 3", "abc", then
  // the check line. Names must hold no blank or line end, since takeWord and takeLine cut there.
  std::string bytes = files.mark + "\n";
  bytes += std::string(kChangesWord) + std::to_string(changes.size()) + "\n";
  for (const FileChange& change : changes) {
    bytes += std::string(change.kind == FileChange::Kind::append ? kAppendWord : kReplaceWord) + " ";
    bytes += change.file + " " + lengthText(change.oldLength) + " " + std::to_string(change.bytes.size());
    bytes += "\n" + change.bytes + "\n";
  }
  bytes += std::string(kCheckWord) + hexOf(checksumOf(bytes)) + "\n";
  return bytes;
}

IntentRead parseIntent(const CommitFiles& files, std::string_view bytes) {
  IntentRead read{std::nullopt, "it is not a whole intent"};
  if (!bytes.starts_with(files.mark + "\n") || !bytes.ends_with('\n')) return read;
  // The last line is the checksum of every byte before it: damage anywhere is found first.
  const std::size_t lastLine = bytes.rfind('\n', bytes.size() - 2) + 1;
  std::string_view check = bytes.substr(lastLine, bytes.size() - lastLine - 1);
  std::string_view body = bytes.substr(0, lastLine);
  if (!check.starts_with(kCheckWord)) return read;
  check.remove_prefix(kCheckWord.size());
  const std::optional<std::uint32_t> sum = numberOf<std::uint32_t>(check, 16);
  if (check.size() != 8 || !sum || *sum != checksumOf(body))
    return {std::nullopt, "its checksum does not match"};
  takeLine(body);
  const std::optional<std::string_view> count = takeLine(body);
  if (!count || !count->starts_with(kChangesWord)) return read;
  const std::optional<std::size_t> changeCount = numberOf<std::size_t>(count->substr(kChangesWord.size()));
  if (!changeCount || *changeCount > files.names.size()) return read;
  std::vector<FileChange> changes;
  for (std::size_t k = 0; k < *changeCount; ++k) {
    std::optional<FileChange> change = takeChange(files, body, read.problem);
    if (!change) return read;
    for (const FileChange& earlier : changes) {
      if (earlier.file == change->file) return {std::nullopt, "it names a file twice (" + change->file + ")"};
    }
    changes.push_back(std::move(*change));
  }
  if (!body.empty()) return read;
  return {std::move(changes), {}};
}

CommitResult commitChanges(Disk& disk, const CommitFiles& files, std::vector<FileChange> changes) {
  if (CommitResult earlier = finishPendingCommit(disk, files); !earlier.ok()) {
    return failed(Outcome::notDone, "an earlier change cannot be finished: " + earlier.problem);
  }
  std::vector<FileRead> before;
  for (FileChange& change : changes) {
    // These bytes stay in memory as the copy putBack restores, and the length read here replaces
    // whatever the caller had set.
    before.push_back(readOptional(disk, files.path(change.file)));
    if (!before.back().status.ok()) {
      return failed(Outcome::notDone,
                    fileProblem(files.path(change.file), "cannot be read", before.back().status));
    }
    change.oldLength =
        before.back().exists ? static_cast<std::int64_t>(before.back().bytes.size()) : FileChange::kMissing;
  }
  const std::string intentPath = files.path(files.intentFile);
  // Nothing has been changed by this commit up to here. changes must name files from names, each
  // once: parseIntent refuses any other intent at the next start.
  if (const DiskStatus status = disk.replaceFile(intentPath, intentBytes(files, changes)); !status.ok()) {
    return failed(Outcome::notDone, fileProblem(intentPath, "could not be written", status));
  }
  for (std::size_t k = 0; k < changes.size(); ++k) {
    const DiskStatus status = make(disk, files, changes[k], changes[k].bytes);
    if (status.ok()) continue;
    CommitResult result =
        failed(Outcome::notDone, fileProblem(files.path(changes[k].file), whatFailed(changes[k]), status));
    // Testing before lowering keeps the unsigned index from wrapping: k = 2 visits 1 and 0, k = 0
    // visits nothing. One failed restore does not stop the others.
    for (std::size_t back = k; back-- > 0;) {
      if (!putBack(disk, files, changes[back], before[back])) result.outcome = Outcome::pending;
    }
    // The files are back, but an intent that stays would make the changes at the next start, so
    // the outcome is then pending. After a failed restore the intent is kept on purpose.
    if (result.outcome == Outcome::notDone && !disk.deleteFile(intentPath).ok())
      result.outcome = Outcome::pending;
    return result;
  }
  // The change is made; an intent left behind only repeats it.
  disk.deleteFile(intentPath);
  return {};
}

CommitResult finishPendingCommit(Disk& disk, const CommitFiles& files) {
  const std::string intentPath = files.path(files.intentFile);
  const FileRead read = readOptional(disk, intentPath);
  // A drive or directory that is not there holds no intent; the owner's
  // reading of its files says what is wrong with it.
  const DiskError error = read.status.error;
  if (error == DiskError::notReady || error == DiskError::pathNotFound) return {};
  if (!read.status.ok())
    return failed(Outcome::notDone, fileProblem(intentPath, "cannot be read", read.status));
  if (read.exists) {
    const IntentRead intent = readIntent(files, read.bytes);
    if (!intent.changes) return failed(Outcome::notDone, intentPath + " is damaged: " + intent.problem);
    if (CommitResult finished = finishChanges(disk, files, *intent.changes); !finished.ok()) return finished;
  }
  // Only reached with no intent left, because finishChanges reports success only after deleting
  // it.
  removeLeftovers(disk, files);
  return {};
}

}  // namespace suite
