#pragma once

#include <string>
#include <vector>

#include "libexport/model/library_layout.h"

namespace libexport {

// One entry of a library as the library files hold it.
struct LibraryEntry {
  std::string name;  // the name or identifier, cut or blank-filled to the record length
  float latitude = 0.0F;
  float longitude = 0.0F;
  std::string detail;  // the detail record (airportRecordBytes or vorRecordBytes)
};

struct LibraryFile {
  std::string_view name;
  std::string bytes;
};

// The name, position and detail files of a library holding the entries in
// their order (entry 1 first). The caller keeps within the capacity.
std::vector<LibraryFile> libraryFiles(LibraryKind kind, const std::vector<LibraryEntry>& entries);

}  // namespace libexport
