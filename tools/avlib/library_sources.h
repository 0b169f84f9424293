#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "libexport/model/library_files.h"
#include "libexport/model/library_layout.h"
#include "tools/avlib/csv_table.h"

namespace avlib {

// A CSV file and the library built from it.
struct LibrarySource {
  std::string_view csvFile;
  libexport::LibraryKind kind;
  std::string_view entries;   // what its rows are, for messages
  std::string_view narrower;  // how to make the input fit
};

// airports.csv, users.csv and vors.csv.
const std::array<LibrarySource, 3>& librarySources();

struct LibraryRows {
  std::vector<libexport::LibraryEntry> entries;
  std::vector<Refusal> refusals;
};

// The entries of a CSV file, row by row in file order; every row that does
// not fit its library is refused with its line and the reason, and more rows
// than the library holds is refused at the first one too many.
LibraryRows readLibraryRows(const LibrarySource& source, std::string_view bytes);

}  // namespace avlib
