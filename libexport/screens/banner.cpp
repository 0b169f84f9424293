/*
 * Draws text straight into console cells, either as plain characters or as large letters from the
 * glyph table, whose rows drawBanner writes one by one through writeCells.
 */
#include "libexport/screens/banner.h"

#include "libexport/screens/banner_font.h"

namespace libexport {
namespace {

constexpr std::size_t kLongestText = 255;
constexpr int kWrapColumn = 77;
constexpr int kGlyphRows = 5;

}  // namespace

void writeCells(suite::Console& console, int row, int column, std::uint8_t attribute,
                std::string_view characters) {
  for (const char c : characters) {
    if (c == '\0') return;
    console.putCell(row, column++, suite::Cell{static_cast<std::uint8_t>(c), attribute});
  }
}

int drawBanner(suite::Console& console, int topRow, int leftColumn, std::uint8_t attribute,
               std::string_view text) {
  int row = topRow;
  int column = leftColumn;
  for (const char c : text.substr(0, kLongestText)) {
    const Glyph* glyph = glyphOf(static_cast<unsigned char>(c));
    if (glyph == nullptr) {
      ++column;
    } else {
      for (int i = 0; i < kGlyphRows; ++i)
        writeCells(console, row + i, column, attribute, glyph->rows[static_cast<std::size_t>(i)]);
      column += glyph->width + 1;
    }
    // The test comes after drawing, so a letter of width 6 begun at column 75 still stands in
    // columns 75 to 80; column becomes 82 and the next letter starts at 1.
    if (column > kWrapColumn) {
      row += kGlyphRows;
      column = 1;
    }
  }
  return column - 1;
}

}  // namespace libexport
