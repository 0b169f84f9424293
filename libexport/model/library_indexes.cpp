/*
 * Loads the names and positions of the libraries at start-up and a detail file when an export asks
 * for it. Names come before positions, as their count tells positionsFromBytes how many rows must
 * be there. A failed read or a FileProblem becomes a thrown failure whose location tells both the
 * step and the library.
 */
#include "libexport/model/library_indexes.h"

#include <string>

#include "libexport/model/failure_sites.h"
#include "libexport/model/failures.h"
#include "libexport/model/name_file.h"

namespace libexport {
namespace {

// The kinds are 1 to 3 and the bases lie at least 10 apart, so the sums stay distinct: names of
// the VOR library give 210 + 3 = 213.
int kindSite(int base, LibraryKind kind) { return base + static_cast<int>(kind); }

std::string readLibraryFile(suite::Disk& disk, std::string_view file, int location) {
  suite::FileBytes read = disk.readFile(file);
  if (!read.ok()) raiseReadFailure(file, read.status, location);
  return std::move(read.bytes);
}

template <typename Value>
Value valueOrFailure(std::variant<Value, FileProblem> result, int location) {
  // raiseFailure does not return, so the std::get below runs only when the variant holds the
  // value.
  if (const FileProblem* problem = std::get_if<FileProblem>(&result)) raiseFailure(*problem, location);
  return std::move(std::get<Value>(result));
}

void loadNames(suite::Disk& disk, LibraryIndex& index) {
  const LibraryLayout& layout = layoutOf(index.kind);
  const std::string bytes = readLibraryFile(disk, layout.nameFile, kindSite(site::kNamesRead, index.kind));
  // Too many names is the one problem namesFromBytes reports, hence the capacity location.
  index.names = valueOrFailure(namesFromBytes(bytes, layout), kindSite(site::kNamesCapacity, index.kind));
}

void loadPositions(suite::Disk& disk, LibraryIndex& index) {
  const LibraryLayout& layout = layoutOf(index.kind);
  const std::string bytes =
      readLibraryFile(disk, layout.positionFile, kindSite(site::kPositionsRead, index.kind));
  // index.count() is the number of names loaded so far; without loadNames before it, no row would
  // be required.
  index.positions = valueOrFailure(positionsFromBytes(bytes, layout, index.count()),
                                   kindSite(site::kPositionsDamaged, index.kind));
}

LibraryIndex emptyIndex(LibraryKind kind) {
  return LibraryIndex{kind, {}, emptyPositionTable(layoutOf(kind))};
}

}  // namespace

const LibraryIndex& LibraryIndexes::of(LibraryKind kind) const {
  switch (kind) {
    case LibraryKind::userLibrary: return userIndex;
    case LibraryKind::vorLibrary: return vorIndex;
    case LibraryKind::airportLibrary: break;
  }
  return airportIndex;
}

LibraryIndexes loadLibraryIndexes(suite::Disk& disk, suite::FileFinder& finder) {
  // Each index starts with a full-size table of zeros, so the rows of a user library without files
  // can still be indexed.
  LibraryIndexes indexes{emptyIndex(LibraryKind::airportLibrary), emptyIndex(LibraryKind::userLibrary),
                         emptyIndex(LibraryKind::vorLibrary)};
  // The order decides which failure is raised when several files are bad.
  for (LibraryIndex* index : {&indexes.vorIndex, &indexes.airportIndex}) {
    loadNames(disk, *index);
    loadPositions(disk, *index);
  }
  const LibraryLayout& user = layoutOf(LibraryKind::userLibrary);
  const auto missing = [&](std::string_view file) {
    // A result above 0 counts as not found.
    const bool absent = finder.findFirst(file) > 0;
    if (absent) indexes.userLibraryMissing = true;
    return absent;
  };
  // The files are tested one by one: a position file without its name file is still loaded, with a
  // count of 0.
  if (!missing(user.nameFile)) loadNames(disk, indexes.userIndex);
  if (!missing(user.positionFile)) loadPositions(disk, indexes.userIndex);
  // Called for its effect on userLibraryMissing alone; the detail file is read later by
  // openDetailFile.
  missing(user.detailFile);
  return indexes;
}

// Reads the file anew on each call. The index must hold its names by then, since their count is
// the least number of records accepted.
DetailFile openDetailFile(suite::Disk& disk, const LibraryIndex& index) {
  const LibraryLayout& layout = layoutOf(index.kind);
  std::string bytes = readLibraryFile(disk, layout.detailFile, kindSite(site::kDetailsRead, index.kind));
  return valueOrFailure(DetailFile::fromBytes(std::move(bytes), layout, index.count()),
                        kindSite(site::kDetailsDamaged, index.kind));
}

}  // namespace libexport
