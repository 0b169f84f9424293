#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace suite {

// One character cell of the text screen: a CP437 byte and its attribute
// (background x 16 + foreground, blink in bit 7).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Attribute byte of a PC text-mode colour pair: foreground 0-15, +16 blinks;
// background 0-7 (higher values wrap as on the PC).
std::uint8_t attributeOf(int foreground, int background);

// The 80 x 25 colour text screen as the programs see it. Rows and columns count
// from 1. Direct writes put every byte as a glyph; the cursor ends after the
// last character written and moves to the next row only where that needs no
// scrolling (never past row 25, column 80).
class Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  Console();

  void setColors(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  void setBorder(int color) { border_ = color; }
  int border() const { return border_; }

  // Fills the screen with blanks in the current colours; cursor to (1, 1).
  void clear();
  void locate(int row, int column);
  void write(std::string_view bytes);
  void writeAt(int row, int column, std::string_view bytes) {
    locate(row, column);
    write(bytes);
  }
  // Writes count blanks at the position in the current colours.
  void blankAt(int row, int column, int count);
  // Blanks count cells from column on each row from firstRow to lastRow.
  void blankRows(int firstRow, int lastRow, int column, int count);
  // Writes one cell with its own attribute without moving the cursor.
  void putCell(int row, int column, Cell cell);
  // Moves rows topRow + 1 to bottomRow up by one row and fills bottomRow with
  // blank; the cursor and the other rows stay.
  void scrollUp(int topRow, int bottomRow, Cell blank);

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  void showCursor(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }
  // Cursor shape as the start and stop scan lines of the PC cursor.
  void setCursorShape(int start, int stop) {
    cursorStart_ = start;
    cursorStop_ = stop;
  }
  int cursorStart() const { return cursorStart_; }
  int cursorStop() const { return cursorStop_; }

  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  // The 80 characters of a row as CP437 bytes (for tests and dumps).
  std::string rowText(int row) const;
  // The whole screen, one line a row, trailing blanks cut (for failure dumps).
  std::string dump() const;
  // Grows each time any cell or the cursor changes; renderers skip unchanged screens.
  std::uint64_t version() const { return version_; }

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void touch() { ++version_; }

  std::array<Cell, kRows * kColumns> cells_;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 6;
  int cursorStop_ = 7;
  std::uint64_t version_ = 0;
};

}  // namespace suite
