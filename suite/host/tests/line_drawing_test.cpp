/*
 * Checks lineDrawingLetter from two sides: chosen bytes against a fixed table, then all 256 bytes
 * against their Unicode glyphs and the set's letters.
 */
#include "suite/host/line_drawing.h"

#include <gtest/gtest.h>

#include <string_view>

#include "suite/text/cp437.h"

namespace suite::host {
namespace {

TEST(LineDrawing, LinesBoxesAndArrowsTakeTheirLetter) {
  const struct {
    std::uint8_t byte;
    // 0 means no letter; single and double lines share one, so 0xB3 and 0xBA both give 'x'.
    char letter;
  } rows[] = {
      {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'}, {0xDA, 'l'}, {0xC9, 'l'}, {0xBF, 'k'}, {0xBB, 'k'},
      {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'}, {0xC3, 't'}, {0xB4, 'u'}, {0xC1, 'v'}, {0xC2, 'w'},
      {0xC5, 'n'}, {0xCE, 'n'}, {0x1A, '+'}, {0x1B, ','}, {0x18, '-'}, {0x19, '.'}, {0xB0, 'h'}, {0xB1, 'a'},
      {0xDB, '0'}, {0xF8, 'f'}, {0xF1, 'g'}, {0x9C, '}'}, {0x00, 0},   {0x01, 0},   {' ', 0},    {'A', 0},
      {0x7F, 0},   {0x80, 0},   {0x82, 0},   {0xAF, 0},   {0xE0, 0},   {0xFF, 0},
  };
  for (const auto& row : rows) EXPECT_EQ(lineDrawingLetter(row.byte), row.letter) << int(row.byte);
}

// Every box-drawing glyph of the code page has a line, and every letter is
// one of the line-drawing set's.
TEST(LineDrawing, EveryBoxCharacterIsDrawnWithALetterOfTheSet) {
  const std::string_view set = "`afghjklmnqtuvwxyz{}~+,-.0";
  // An int, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    const char letter = lineDrawingLetter(static_cast<std::uint8_t>(byte));
    // Shades and blocks such as 0xDB (U+2588) lie outside this range, so only the table demands
    // their letters.
    if (glyph >= 0x2500 && glyph <= 0x257F) {
      EXPECT_NE(letter, '\0') << byte;
    }
    if (letter != '\0') {
      EXPECT_NE(set.find(letter), std::string_view::npos) << byte;
    }
  }
}

}  // namespace
}  // namespace suite::host
