#pragma once

#include <string_view>

#include "suite/screen/console.h"

namespace suite {

// The teletype write path of the console, for what a terminal receives: the
// bytes go into a window of whole rows at the console's cursor, in the
// current colours. Backspace (8) steps back over the last character and
// blanks it (nothing at column 1); carriage return (13) goes to column 1 of
// the next row; line feed (10) does nothing; every other byte is drawn as its
// code page 437 glyph, so nothing received can act on the real terminal.
// After column 80 the text goes on at once on the next row. Past the last row
// of the window the window scrolls up one row; the rows outside it never
// change.
class Teletype {
 public:
  explicit Teletype(Console& console, int topRow = 1, int bottomRow = Console::kRows - 1);

  void write(std::string_view bytes);

 private:
  void nextRow(int& row) const;

  Console& console_;
  int topRow_;
  int bottomRow_;
};

}  // namespace suite
