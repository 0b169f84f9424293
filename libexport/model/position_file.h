#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "libexport/model/failures.h"
#include "libexport/model/library_layout.h"

namespace libexport {

// The latitude and longitude of rows 0 to lastRow, in decimal degrees, north
// and west positive. Row k belongs to entry k; row 0 to none.
struct PositionTable {
  std::vector<float> latitude;
  std::vector<float> longitude;
};

// An empty table of the layout's size: every cell 0.
PositionTable emptyPositionTable(const LibraryLayout& layout);

// The table a position file holds: the mark 0xFD, two words that are not
// read, the number of data bytes, then the latitudes of rows 0 to lastRow and
// the longitudes of the same rows as little-endian singles; cells beyond the
// data stay 0. Refused as damaged: a wrong mark, a length beyond the bytes
// there, a length short of the longitude of row namedRows, a named row that
// is not a finite number. A length beyond the table is failure 9.
std::variant<PositionTable, FileProblem> positionsFromBytes(std::string_view bytes,
                                                            const LibraryLayout& layout, int namedRows);

// The bytes of a full position image of the table.
std::string positionFileBytes(const PositionTable& table, const LibraryLayout& layout);

}  // namespace libexport
