/*
 * Builds the three files of a library from one list in a single pass, so that name k, position row
 * k and detail record k describe the same entry.
 */
#include "libexport/model/library_files.h"

#include "libexport/model/name_file.h"
#include "libexport/model/position_file.h"

namespace libexport {

std::vector<LibraryFile> libraryFiles(LibraryKind kind, const std::vector<LibraryEntry>& entries) {
  const LibraryLayout& layout = layoutOf(kind);
  std::vector<std::string> names;
  PositionTable positions = emptyPositionTable(layout);
  std::string details;
  // Starts at 1 because row 0 of the position table belongs to no entry.
  std::size_t row = 1;
  for (const LibraryEntry& entry : entries) {
    names.push_back(entry.name);
    if (row < positions.latitude.size()) {
      positions.latitude[row] = entry.latitude;
      positions.longitude[row] = entry.longitude;
    }
    ++row;
    // Details are joined without padding, so each must already have the full record length or the
    // records after it shift.
    details += entry.detail;
  }
  return {{layout.nameFile, nameFileBytes(names, layout)},
          {layout.positionFile, positionFileBytes(positions, layout)},
          {layout.detailFile, details}};
}

}  // namespace libexport
