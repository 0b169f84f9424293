#pragma once

#include "libexport/model/detail_records.h"
#include "libexport/model/export_record.h"
#include "suite/files/disk.h"
#include "suite/files/file_finder.h"

namespace libexport {

// The indexes of the three libraries, loaded once at start-up.
struct LibraryIndexes {
  LibraryIndex airportIndex;
  LibraryIndex userIndex;
  LibraryIndex vorIndex;
  // One of the three user-waypoint files is not there.
  bool userLibraryMissing = false;

  const LibraryIndex& of(LibraryKind kind) const;
};

// Loads the VOR index, the airport index, then the user index, whose three
// files are each optional. Raises the program-wide failure for a file that
// cannot be read (53), a library over its capacity (9) and a damaged file.
LibraryIndexes loadLibraryIndexes(suite::Disk& disk, suite::FileFinder& finder);

// The detail file of the index's library, read for one export. Raises 53
// when it cannot be read and the damaged-file failure when it is short.
DetailFile openDetailFile(suite::Disk& disk, const LibraryIndex& index);

}  // namespace libexport
