#include <cstddef>
#include <cstdint>
#include <cstring>
#include <variant>

#include "fuzz/expect.h"
#include "fuzz/library_input.h"
#include "libexport/model/position_file.h"

namespace {

bool sameCells(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

// The position file of a library, read for a number of named entries taken
// from the input: a table that reads writes back an image that reads to the
// same table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const fuzz::LibraryInput input = fuzz::libraryInputOf(data + 2, size - 2);
  const libexport::LibraryLayout& layout = libexport::layoutOf(input.kind);
  const int namedRows = (data[0] | data[1] << 8) % (layout.capacity + 1);
  const auto read = libexport::positionsFromBytes(input.bytes, layout, namedRows);
  const auto* table = std::get_if<libexport::PositionTable>(&read);
  if (!table) return 0;
  const auto rows = static_cast<std::size_t>(layout.lastRow) + 1;
  fuzz::expect(table->latitude.size() == rows && table->longitude.size() == rows, "a table of every row");
  const auto again =
      libexport::positionsFromBytes(libexport::positionFileBytes(*table, layout), layout, namedRows);
  const auto* copy = std::get_if<libexport::PositionTable>(&again);
  fuzz::expect(copy != nullptr, "a written table reads");
  fuzz::expect(sameCells(copy->latitude, table->latitude) && sameCells(copy->longitude, table->longitude),
               "a written table reads back the same");
  return 0;
}
