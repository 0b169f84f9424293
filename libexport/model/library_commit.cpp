/*
 * Names the files that are replaced together and supplies the check on a set of changes.
 * libraryCommitFiles hands problemOf over as that check; it answers with the words of the first
 * problem, or an empty text when there is none. The check runs the export's own readers, taking
 * the names first because their count sets how many positions and detail records must be there.
 */
#include "libexport/model/library_commit.h"

#include <algorithm>
#include <variant>

#include "libexport/model/detail_records.h"
#include "libexport/model/name_file.h"
#include "libexport/model/position_file.h"

namespace libexport {
namespace {

constexpr LibraryKind kKinds[] = {LibraryKind::airportLibrary, LibraryKind::userLibrary,
                                  LibraryKind::vorLibrary};

// The pointer leads into the caller's vector and holds only while that is unchanged. Null means
// the file is not among the changes.
const suite::FileChange* changeOf(const std::vector<suite::FileChange>& changes, std::string_view file) {
  const auto found = std::find_if(changes.begin(), changes.end(),
                                  [file](const suite::FileChange& change) { return change.file == file; });
  return found == changes.end() ? nullptr : &*found;
}

// A library's files in the changes, read as the export reads them.
std::string libraryProblemOf(const std::vector<suite::FileChange>& changes, const LibraryLayout& layout) {
  // Stays 0 when the name file is not among the changes; the position and detail files are then
  // checked for their form, with no least number of entries.
  int names = 0;
  if (const suite::FileChange* nameFile = changeOf(changes, layout.nameFile)) {
    const auto read = namesFromBytes(nameFile->bytes, layout);
    if (std::holds_alternative<FileProblem>(read))
      return "its " + std::string(layout.nameFile) + " is damaged";
    names = static_cast<int>(std::get<std::vector<std::string>>(read).size());
  }
  const suite::FileChange* positions = changeOf(changes, layout.positionFile);
  // The table that was read is dropped at once; what counts is whether reading gave a FileProblem.
  if (positions && std::holds_alternative<FileProblem>(positionsFromBytes(positions->bytes, layout, names)))
    return "its " + std::string(layout.positionFile) + " is damaged";
  const suite::FileChange* details = changeOf(changes, layout.detailFile);
  if (details && std::holds_alternative<FileProblem>(DetailFile::fromBytes(details->bytes, layout, names)))
    return "its " + std::string(layout.detailFile) + " is damaged";
  return "";
}

std::string problemOf(const std::vector<suite::FileChange>& changes) {
  // Kinds are checked for the whole set before the bytes of any file are read.
  for (const suite::FileChange& change : changes) {
    if (change.kind != suite::FileChange::Kind::replace) return "it is not a change of the libraries";
  }
  for (const LibraryKind kind : kKinds) {
    // A library with no file among the changes gives no problem, so a set may cover just some of
    // the libraries.
    if (std::string problem = libraryProblemOf(changes, layoutOf(kind)); !problem.empty()) return problem;
  }
  return "";
}

}  // namespace

suite::CommitFiles libraryCommitFiles() {
  suite::CommitFiles files{"", "avlibint.dat", "AVLIB INTENT 1", {}, problemOf, nullptr};
  for (const LibraryKind kind : kKinds) {
    const LibraryLayout& layout = layoutOf(kind);
    for (const std::string_view file : {layout.nameFile, layout.positionFile, layout.detailFile})
      files.names.emplace_back(file);
  }
  // These three belong to no LibraryLayout and are added by hand, which makes twelve names with
  // the nine above. problemOf does not look into their bytes.
  for (const std::string_view file :
       {kColorSchemeFile, std::string_view("avil.dat"), std::string_view("avin.dat")})
    files.names.emplace_back(file);
  return files;
}

}  // namespace libexport
