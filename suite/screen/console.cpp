/*
 * Keeps the text screen as an array of cells and changes it only in memory; drawing is left to
 * whoever reads the cells. Text written at the cursor takes the current colour pair, while putCell
 * and scrollUp are given finished cells and leave the cursor alone. Changes to cells or cursor end
 * in touch, so a renderer can compare version numbers.
 */
#include "suite/screen/console.h"

#include <algorithm>

namespace suite {

// Foreground 31 on background 1 gives 0x80 for blink, 0x10 for the background and 15 for the
// glyph: 0x9F.
std::uint8_t attributeOf(int foreground, int background) {
  const int blink = (foreground & 16) != 0 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

Console::Console() { clear(); }

void Console::setColors(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void Console::clear() {
  cells_.fill(Cell{' ', attributeOf(foreground_, background_)});
  row_ = 1;
  column_ = 1;
  touch();
}

void Console::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  touch();
}

void Console::write(std::string_view bytes) {
  const std::uint8_t attr = attributeOf(foreground_, background_);
  for (char byte : bytes) {
    // The wrap waits for the next byte, so column_ may stand at 81 inside this loop. On row 25 the
    // rest of the text is dropped.
    if (column_ > kColumns) {
      if (row_ == kRows) break;
      ++row_;
      column_ = 1;
    }
    cells_[index(row_, column_)] = Cell{static_cast<std::uint8_t>(byte), attr};
    ++column_;
  }
  // The cursor rests after the last character; at the right edge it waits
  // on the last column, as a line that ends there does not scroll.
  if (column_ > kColumns) {
    if (row_ < kRows) {
      ++row_;
      column_ = 1;
    } else {
      column_ = kColumns;
    }
  }
  touch();
}

void Console::blankAt(int row, int column, int count) {
  // A negative count must become 0 before the cast, which would otherwise turn it into a huge
  // length.
  writeAt(row, column, std::string(static_cast<std::size_t>(std::max(count, 0)), ' '));
}

void Console::blankRows(int firstRow, int lastRow, int column, int count) {
  for (int row = firstRow; row <= lastRow; ++row) blankAt(row, column, count);
}

void Console::putCell(int row, int column, Cell cell) {
  // Unlike locate, which clamps, a position off the screen is ignored.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[index(row, column)] = cell;
  touch();
}

void Console::scrollUp(int topRow, int bottomRow, Cell blank) {
  topRow = std::max(topRow, 1);
  bottomRow = std::min(bottomRow, kRows);
  if (topRow > bottomRow) return;
  const auto top = cells_.begin() + index(topRow, 1);
  const auto bottom = cells_.begin() + index(bottomRow, 1);
  // Copying forward is right for this overlap, as the target lies before the source. A one-row
  // window copies nothing and is just blanked.
  std::copy(top + kColumns, bottom + kColumns, top);
  std::fill(bottom, bottom + kColumns, blank);
  touch();
}

std::string Console::rowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(cell(row, column).ch);
  return text;
}

std::string Console::dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = rowText(row);
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace suite
