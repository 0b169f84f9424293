/*
 * Feeds a byte stream into a window of the console. write tracks row and column itself, since
 * putCell leaves the cursor where it is, and sets the cursor once at the end.
 */
#include "suite/screen/teletype.h"

#include <algorithm>
#include <cstdint>

namespace suite {

Teletype::Teletype(Console& console, int topRow, int bottomRow)
    : console_(console),
      topRow_(std::clamp(topRow, 1, Console::kRows)),
      bottomRow_(std::clamp(bottomRow, topRow_, Console::kRows)) {}

void Teletype::nextRow(int& row) const {
  if (row < bottomRow_) {
    ++row;
    return;
  }
  // The row number stays at the bottom while the text moves: after column 80 of row 24 in a window
  // ending there, writing resumes at row 24, column 1.
  console_.scrollUp(topRow_, bottomRow_,
                    Cell{' ', attributeOf(console_.foreground(), console_.background())});
}

void Teletype::write(std::string_view bytes) {
  int row = std::clamp(console_.cursorRow(), topRow_, bottomRow_);
  int column = console_.cursorColumn();
  const std::uint8_t attr = attributeOf(console_.foreground(), console_.background());
  for (const char byte : bytes) {
    switch (byte) {
      case '\n': break;
      case '\r':
        column = 1;
        nextRow(row);
        break;
      case '\b':
        if (column > 1) console_.putCell(row, --column, Cell{' ', attr});
        break;
      default:
        console_.putCell(row, column, Cell{static_cast<std::uint8_t>(byte), attr});
        if (++column > Console::kColumns) {
          column = 1;
          nextRow(row);
        }
    }
  }
  console_.locate(row, column);
}

}  // namespace suite
