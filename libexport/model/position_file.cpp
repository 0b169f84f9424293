/*
 * Reads and writes the binary image of a position table: a seven-byte header, then one block of
 * latitudes and one of longitudes. Reading checks the header and the length before it fills a
 * zeroed table, and tests the values of the named rows last. Both directions take the row count
 * from the layout, which fixes where the longitudes begin.
 */
#include "libexport/model/position_file.h"

#include <algorithm>
#include <cmath>

#include "libexport/model/byte_fields.h"
#include "suite/files/dos_names.h"

namespace libexport {
namespace {

constexpr unsigned char kImageMark = 0xFD;
constexpr std::size_t kHeaderLength = 7;
constexpr std::size_t kLengthOffset = 5;
constexpr std::size_t kCell = 4;

std::size_t rowsOf(const LibraryLayout& layout) { return static_cast<std::size_t>(layout.lastRow) + 1; }

FileProblem damaged(const LibraryLayout& layout, const std::string& what) {
  return FileProblem{suite::failure::kInputPastEnd,
                     suite::upperDosName(layout.positionFile) + " is damaged: " + what};
}

}  // namespace

PositionTable emptyPositionTable(const LibraryLayout& layout) {
  return PositionTable{std::vector<float>(rowsOf(layout), 0.0F), std::vector<float>(rowsOf(layout), 0.0F)};
}

std::variant<PositionTable, FileProblem> positionsFromBytes(std::string_view bytes,
                                                            const LibraryLayout& layout, int namedRows) {
  if (bytes.size() < kHeaderLength) return damaged(layout, "it is too short for a position table");
  if (static_cast<unsigned char>(bytes[0]) != kImageMark)
    return damaged(layout, "it is not a position table");
  const std::size_t length = unsignedWordAt(bytes, kLengthOffset);
  const std::size_t rows = rowsOf(layout);
  // The subtraction is unsigned and relies on the header size check above. Bytes after the stated
  // length are ignored.
  if (length > bytes.size() - kHeaderLength) {
    return damaged(layout, "it gives " + std::to_string(length) + " data bytes but holds " +
                               std::to_string(bytes.size() - kHeaderLength));
  }
  if (length > 2 * kCell * rows) {
    return FileProblem{suite::failure::kSubscriptOutOfRange,
                       suite::upperDosName(layout.positionFile) + " holds " + std::to_string(length) +
                           " data bytes; the table holds " + std::to_string(2 * kCell * rows)};
  }
  // All latitudes come before the first longitude, so even one entry needs the full latitude
  // block. With lastRow 3 and two named rows this is 4 * (4 + 2 + 1) = 28 bytes. A namedRows above
  // lastRow needs more than the whole table and is refused below, which keeps the final loop in
  // bounds.
  const std::size_t needed = namedRows > 0 ? kCell * (rows + static_cast<std::size_t>(namedRows) + 1) : 0;
  if (length < needed) {
    return damaged(layout, "it ends before the position of entry " + std::to_string(namedRows));
  }
  PositionTable table = emptyPositionTable(layout);
  const std::string_view data = bytes.substr(kHeaderLength, length);
  // Only whole cells are read; the earlier limit on the length keeps the longitude index inside
  // its block.
  for (std::size_t cell = 0; (cell + 1) * kCell <= data.size(); ++cell) {
    const float value = singleAt(data, cell * kCell);
    if (cell < rows) {
      table.latitude[cell] = value;
    } else {
      table.longitude[cell - rows] = value;
    }
  }
  // Rows without a name may hold any bit pattern. The max stops a negative count from turning into
  // a huge unsigned one.
  for (std::size_t row = 1; row <= static_cast<std::size_t>(std::max(namedRows, 0)); ++row) {
    if (!std::isfinite(table.latitude[row]) || !std::isfinite(table.longitude[row])) {
      return damaged(layout, "the position of entry " + std::to_string(row) + " is not a number");
    }
  }
  return table;
}

std::string positionFileBytes(const PositionTable& table, const LibraryLayout& layout) {
  const std::size_t rows = rowsOf(layout);
  const std::size_t length = 2 * kCell * rows;
  // The zero fill also supplies the two header words that are not set here.
  std::string bytes(kHeaderLength + length, '\0');
  bytes[0] = static_cast<char>(kImageMark);
  // The length field has 16 bits, so the layout may have at most 8191 rows (65528 data bytes).
  putWord(bytes, kLengthOffset, static_cast<std::uint16_t>(length));
  for (std::size_t row = 0; row < rows; ++row) {
    // A table shorter than the layout is padded with zeros, so the image always has its full size.
    const float latitude = row < table.latitude.size() ? table.latitude[row] : 0.0F;
    const float longitude = row < table.longitude.size() ? table.longitude[row] : 0.0F;
    putSingle(bytes, kHeaderLength + kCell * row, latitude);
    putSingle(bytes, kHeaderLength + kCell * (rows + row), longitude);
  }
  return bytes;
}

}  // namespace libexport
