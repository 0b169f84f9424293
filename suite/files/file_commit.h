#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/files/disk.h"

namespace suite {

// One file's part in a commit.
struct FileChange {
  enum class Kind { replace, append };
  // The file's length before the change when it was missing, and when an
  // intent of an earlier form did not record it (the file is taken as it stands).
  static constexpr std::int64_t kMissing = -1;
  static constexpr std::int64_t kUnrecorded = -2;

  Kind kind = Kind::replace;
  std::string file;                   // one of the commit's names
  std::string bytes;                  // replace: the whole new file; append: the bytes added at its end
  std::int64_t oldLength = kMissing;  // set by commitChanges from the file as it stands
  bool operator==(const FileChange&) const = default;
};

// The files a commit may change, all in one directory, and the intent file
// beside them that makes a change of several of them one step: it records
// every change whole, with a checksum of its own bytes, before any file
// changes, so that a run cut off at any point is finished by the next start.
struct CommitFiles {
  std::string directory;           // a DOS prefix: "" or "d:\avpro\"
  std::string intentFile;          // a bare name: "plintent.dat"
  std::string mark;                // the intent's first line: "AVPL INTENT 2"
  std::vector<std::string> names;  // the bare names a change may name; no other file is touched
  // What the owner finds wrong with the changes an intent carries (its own
  // readers of the new bytes), in words; empty when they may be made.
  std::function<std::string(const std::vector<FileChange>&)> check;
  // An intent of an earlier form, without a checksum: its changes, or
  // nothing when the bytes are not one.
  std::function<std::optional<std::vector<FileChange>>(std::string_view)> readEarlierForm;

  std::string path(std::string_view name) const { return directory + std::string(name); }
};

struct CommitResult {
  enum class Outcome {
    done,     // every file changed
    notDone,  // every file as it was
    pending,  // the intent stays: the next start finishes the change
  };
  Outcome outcome = Outcome::done;
  std::string problem;  // for notDone and pending: what went wrong, in words
  bool ok() const { return outcome == Outcome::done; }
};

// Takes one "text\n" line off the front of bytes (for the readers of intents,
// an owner's earlier forms too); nothing when no line end is left.
std::optional<std::string_view> takeLine(std::string_view& bytes);

// The intent's bytes: the mark, the changes, and the CRC-32 of all before it.
std::string intentBytes(const CommitFiles& files, const std::vector<FileChange>& changes);
// The changes of a whole intent of this form, or what is wrong with it.
struct IntentRead {
  std::optional<std::vector<FileChange>> changes;
  std::string problem;
};
IntentRead parseIntent(const CommitFiles& files, std::string_view bytes);

// Makes the changes as one, in their order: a change an earlier run left
// pending is finished first (nothing is changed while it cannot be); then
// the intent is written, the changes made and the intent removed. A change
// that fails puts back the files already changed (notDone); when one cannot
// be put back, the intent stays and the next start finishes the commit
// (pending). The problem names the file and the system's reason.
CommitResult commitChanges(Disk& disk, const CommitFiles& files, std::vector<FileChange> changes);

// At start: finishes the commit an intent file records, if there is one, and
// removes what cut-off saves of the files left behind. An intent is checked
// whole before anything is written: its checksum, the owner's check, and
// every file as it was before the change or as the change left it. One that
// does not pass changes nothing and stays for the user (notDone); a commit
// that cannot be finished keeps its intent for the next start (pending).
CommitResult finishPendingCommit(Disk& disk, const CommitFiles& files);

}  // namespace suite
