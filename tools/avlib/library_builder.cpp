/*
 * Builds the library files on a target disk, either from the CSV files librarySources lists
 * (buildLibraries) or from published airport data (buildFromPublished, which ends in
 * writeLibraries). Both ways first finish a commit that an earlier run left pending, then turn
 * entries into files in memory, and meet in commitLibraries. That writes everything in one commit,
 * and only if nothing has been refused. A BuildOutcome travels through all the steps and gathers
 * the refusals, the messages for the user and whether the old files were kept.
 */
#include "tools/avlib/library_builder.h"

#include <optional>

#include "libexport/model/library_commit.h"
#include "libexport/model/library_files.h"
#include "suite/files/file_finder.h"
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
  // These are the starting contents for a new folder. An existing file is never compared with
  // them, since replacing it would lose what the other programs stored there.
  const OutputFile suiteFiles[] = {{"avst.dat", "1\r\n"}, {"avil.dat", ""}, {"avin.dat", ""}};
  std::vector<OutputFile> missing;
  suite::FileFinder finder(target);
  for (const OutputFile& file : suiteFiles) {
    // A result above 0 is taken to mean that the file was not found.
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
    // For "avst.dat" this removes "avst.new". It happens ahead of the commit and is not part of
    // it, and the result is ignored because the temporary is usually not there.
    target.deleteFile(earlierTemporaryOf(file.name));
    changes.push_back({suite::FileChange::Kind::replace, file.name, file.bytes});
  }
  const suite::CommitResult committed = suite::commitChanges(target, commit, std::move(changes));
  if (committed.ok()) return std::nullopt;
  // notDone means that the target still has its old files. After any other failure the files may
  // be partly replaced, so the message points to the next run instead. On success oldFilesKept is
  // left untouched.
  oldFilesKept = committed.outcome == suite::CommitResult::Outcome::notDone;
  // The empty file name makes refusalText print the reason alone, as the trouble belongs to no
  // single input file.
  if (oldFilesKept) return Refusal{"", 0, "the files cannot be replaced: " + committed.problem};
  return Refusal{"", 0,
                 "the files cannot all be replaced: " + committed.problem +
                     "; the change is kept and is finished by the next run of avlib or avlx"};
}

std::vector<OutputFile> filesOf(libexport::LibraryKind kind,
                                const std::vector<libexport::LibraryEntry>& entries) {
  std::vector<OutputFile> files;
  for (libexport::LibraryFile& file : libexport::libraryFiles(kind, entries))
    files.push_back({std::string(file.name), std::move(file.bytes)});
  return files;
}

// The library files with the suite files missing in target, all written
// together; nothing when something was refused already.
void commitLibraries(suite::Disk& target, std::vector<OutputFile> files, BuildOutcome& outcome) {
  // Checked before suiteFilesMissingIn, so a refused build neither looks for the suite files nor
  // reports any as kept.
  if (!outcome.ok()) return;
  // The suite files join the same commit, so a new folder gets them together with the libraries or
  // not at all.
  for (OutputFile& file : suiteFilesMissingIn(target, outcome.written)) files.push_back(std::move(file));
  if (const std::optional<Refusal> failed = writeTogether(target, files, outcome.oldFilesKept))
    outcome.refusals.push_back(*failed);
}

// A build cut off earlier, finished first; false when it cannot be.
bool finishEarlierBuild(suite::Disk& target, BuildOutcome& outcome) {
  // This has to come before any new commit, which uses the same commit files and would otherwise
  // meet the leftovers of the old one.
  const suite::CommitResult earlier = suite::finishPendingCommit(target, libexport::libraryCommitFiles());
  if (earlier.ok()) return true;
  outcome.oldFilesKept = earlier.outcome == suite::CommitResult::Outcome::notDone;
  outcome.refusals.push_back({"", 0,
                              "an earlier build cannot be finished: " + earlier.problem +
                                  (outcome.oldFilesKept ? "; it is kept: remove it to build anew"
                                                        : "; it is kept for the next run")});
  return false;
}

}  // namespace

BuildOutcome buildLibraries(suite::Disk& sources, suite::Disk& target) {
  BuildOutcome outcome;
  if (!finishEarlierBuild(target, outcome)) return outcome;
  std::vector<OutputFile> files;
  // A source that cannot be read or has bad rows does not end the loop, so one run names the
  // problems of all the sources. Files made from the good ones are then dropped by
  // commitLibraries.
  for (const LibrarySource& source : librarySources()) {
    const suite::FileBytes read = sources.readFile(source.csvFile);
    if (!read.ok()) {
      outcome.refusals.push_back({std::string(source.csvFile), 0, "cannot be read: " + read.status.reason});
      continue;
    }
    LibraryRows rows = readLibraryRows(source, read.bytes);
    outcome.refusals.insert(outcome.refusals.end(), rows.refusals.begin(), rows.refusals.end());
    for (OutputFile& file : filesOf(source.kind, rows.entries)) files.push_back(std::move(file));
    outcome.written.push_back(std::to_string(rows.entries.size()) + " " + std::string(source.entries) +
                              " from " + std::string(source.csvFile));
  }
  commitLibraries(target, std::move(files), outcome);
  return outcome;
}

BuildOutcome writeLibraries(suite::Disk& target, const PublishedLibraries& libraries) {
  BuildOutcome outcome;
  // Refusals from reading the published data are taken over first; with any of them present,
  // commitLibraries writes nothing.
  outcome.refusals = libraries.refusals;
  outcome.written = libraries.written;
  outcome.warnings = libraries.warnings;
  std::vector<OutputFile> files = filesOf(libexport::LibraryKind::airportLibrary, libraries.airports);
  // Without a user list the user library stays out of the commit and its files on the target are
  // not touched. A list that is present but empty still goes through filesOf and is written.
  if (libraries.users) {
    for (OutputFile& file : filesOf(libexport::LibraryKind::userLibrary, *libraries.users))
      files.push_back(std::move(file));
  } else {
    outcome.written.push_back("the user airports were left as they were (no --user-airports)");
  }
  for (OutputFile& file : filesOf(libexport::LibraryKind::vorLibrary, libraries.vors))
    files.push_back(std::move(file));
  commitLibraries(target, std::move(files), outcome);
  return outcome;
}

BuildOutcome buildFromPublished(suite::Disk& sources, suite::Disk* userDisk, std::string_view userFile,
                                suite::Disk& target, const Selection& selection) {
  BuildOutcome outcome;
  if (!finishEarlierBuild(target, outcome)) return outcome;
  // Wraps a file as a source that can be read more than once: each call of its function reads from
  // the start and gives nothing on success or the reason on failure. It holds the disk by
  // reference and the name as a view, so both must outlive files.
  const auto onDisk = [](suite::Disk& disk, std::string_view name) {
    return PublishedSource{std::string(name),
                           [&disk, name](const std::function<bool(std::string_view)>& part) {
                             const suite::DiskStatus status = disk.readFileInParts(name, part);
                             return status.ok() ? std::nullopt : std::optional<std::string>(status.reason);
                           }};
  };
  PublishedSources files{onDisk(sources, "airports.csv"), onDisk(sources, "runways.csv"),
                         onDisk(sources, "airport-frequencies.csv"), onDisk(sources, "navaids.csv"),
                         std::nullopt};
  if (userDisk) files.userAirports = onDisk(*userDisk, userFile);
  // Every file that cannot be read is named before any is read through.
  for (const std::optional<PublishedSource>& source :
       {std::optional(files.airports), std::optional(files.runways), std::optional(files.frequencies),
        std::optional(files.navaids), files.userAirports}) {
    if (!source) continue;
    // The callback turns down the first part, which ends the read early, so this costs little even
    // for a large file. Such a stop must not count as a failed read, or every source would be
    // refused here.
    if (const std::optional<std::string> unread = source->read([](std::string_view) { return false; }))
      outcome.refusals.push_back({source->name, 0, "cannot be read: " + *unread});
  }
  // Reading the sources in full is the long part of the work, so it starts only once all of them
  // are known to be readable.
  if (!outcome.ok()) return outcome;
  return writeLibraries(target, readPublishedLibraries(files, selection));
}

}  // namespace avlib
