#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/expect.h"
#include "suite/screen/console.h"
#include "suite/screen/teletype.h"

namespace {

std::vector<suite::Cell> rowCells(const suite::Console& console, int row) {
  std::vector<suite::Cell> cells;
  for (int column = 1; column <= suite::Console::kColumns; ++column)
    cells.push_back(console.cell(row, column));
  return cells;
}

}  // namespace

// The teletype showing received bytes in a window whose rows come from the
// first two bytes: the rows outside the window never change and the cursor
// stays inside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int top = 1 + data[0] % suite::Console::kRows;
  const int bottom = top + data[1] % (suite::Console::kRows - top + 1);
  suite::Console console;
  for (int row = 1; row <= suite::Console::kRows; ++row) console.writeAt(row, 1, "outside the window");
  std::vector<std::vector<suite::Cell>> before;
  for (int row = 1; row <= suite::Console::kRows; ++row) before.push_back(rowCells(console, row));

  console.locate(top, 1);
  suite::Teletype teletype(console, top, bottom);
  teletype.write(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

  for (int row = 1; row <= suite::Console::kRows; ++row) {
    if (row >= top && row <= bottom) continue;
    fuzz::expect(rowCells(console, row) == before[static_cast<std::size_t>(row - 1)],
                 "rows outside the window never change");
  }
  fuzz::expect(console.cursorRow() >= top && console.cursorRow() <= bottom, "the cursor stays in the window");
  return 0;
}
