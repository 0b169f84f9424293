#pragma once

#include <cstdint>
#include <string_view>

#include "suite/screen/console.h"

namespace libexport {

// Writes characters into consecutive cells of a row with their own attribute,
// without moving the cursor or touching the current colours. A NUL ends the
// run early; cells outside the screen are dropped.
void writeCells(suite::Console& console, int row, int column, std::uint8_t attribute,
                std::string_view characters);

// Draws the text in large letters five rows high from the top row and left
// column, straight into the cells. A character without a glyph moves one
// column on; once a letter has gone past column 77 the next one starts at
// column 1 five rows lower. At most 255 characters are drawn. Returns the
// column after the last letter, minus 1.
int drawBanner(suite::Console& console, int topRow, int leftColumn, std::uint8_t attribute,
               std::string_view text);

}  // namespace libexport
