#include "tools/avlib/library_builder.h"

#include <optional>

#include "libexport/model/library_commit.h"
#include "libexport/model/library_files.h"
#include "suite/file_finder.h"
#include "tools/avlib/library_sources.h"

namespace avlib {
namespace {

struct OutputFile {
  std::string name;
  std::string bytes;
};

// The temporary an earlier avlib wrote each file to first: the same name with ".new".
std::string earlierTemporaryOf(const std::string& name) { return name.substr(0, name.find('.')) + ".new"; }

// The files that other programs of the suite own: made only where missing.
std::vector<OutputFile> suiteFilesMissingIn(suite::Disk& target, std::vector<std::string>& written) {
  const OutputFile suiteFiles[] = {{"avst.dat", "1\r\n"}, {"avil.dat", ""}, {"avin.dat", ""}};
  std::vector<OutputFile> missing;
  suite::FileFinder finder(target);
  for (const OutputFile& file : suiteFiles) {
    if (finder.findFirst(file.name) > 0) {
      missing.push_back(file);
    } else {
      written.push_back(file.name + " is there already and was kept");
    }
  }
  return missing;
}

// The files are replaced as one commit: whole, or not at all.
std::optional<Refusal> writeTogether(suite::Disk& target, const std::vector<OutputFile>& files,
                                     bool& oldFilesKept) {
  const suite::CommitFiles commit = libexport::libraryCommitFiles();
  std::vector<suite::FileChange> changes;
  for (const OutputFile& file : files) {
    target.deleteFile(earlierTemporaryOf(file.name));
    changes.push_back({suite::FileChange::Kind::replace, file.name, file.bytes});
  }
  const suite::CommitResult committed = suite::commitChanges(target, commit, std::move(changes));
  if (committed.ok()) return std::nullopt;
  oldFilesKept = committed.outcome == suite::CommitResult::Outcome::notDone;
  if (oldFilesKept) return Refusal{"", 0, "the files cannot be replaced: " + committed.problem};
  return Refusal{"", 0,
                 "the files cannot all be replaced: " + committed.problem +
                     "; the change is kept and is finished by the next run of avlib or avlx"};
}

}  // namespace

BuildOutcome buildLibraries(suite::Disk& sources, suite::Disk& target) {
  BuildOutcome outcome;
  if (const suite::CommitResult earlier = suite::finishPendingCommit(target, libexport::libraryCommitFiles());
      !earlier.ok()) {
    outcome.oldFilesKept = earlier.outcome == suite::CommitResult::Outcome::notDone;
    outcome.refusals.push_back({"", 0,
                                "an earlier build cannot be finished: " + earlier.problem +
                                    (outcome.oldFilesKept ? "; it is kept: remove it to build anew"
                                                          : "; it is kept for the next run")});
    return outcome;
  }
  std::vector<OutputFile> files;
  for (const LibrarySource& source : librarySources()) {
    std::string bytes;
    if (const suite::DiskStatus read = sources.readFile(source.csvFile, bytes); !read.ok()) {
      outcome.refusals.push_back({std::string(source.csvFile), 0, "cannot be read: " + read.reason});
      continue;
    }
    LibraryRows rows = readLibraryRows(source, bytes);
    outcome.refusals.insert(outcome.refusals.end(), rows.refusals.begin(), rows.refusals.end());
    for (libexport::LibraryFile& file : libexport::libraryFiles(source.kind, rows.entries))
      files.push_back({std::string(file.name), std::move(file.bytes)});
    outcome.written.push_back(std::to_string(rows.entries.size()) + " " + std::string(source.entries) +
                              " from " + std::string(source.csvFile));
  }
  if (!outcome.ok()) return outcome;
  for (OutputFile& file : suiteFilesMissingIn(target, outcome.written)) files.push_back(std::move(file));
  if (const std::optional<Refusal> failed = writeTogether(target, files, outcome.oldFilesKept))
    outcome.refusals.push_back(*failed);
  return outcome;
}

}  // namespace avlib
