/*
 * Checks the tables between code page 437 and Unicode in both directions, the conversion of whole
 * texts to UTF-8, and the ASCII character that stands in for a glyph. Picked rows fix known
 * values, while loops over the byte range check rules that hold for the whole table.
 */
#include "suite/text/cp437.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

struct GlyphRow {
  std::uint8_t byte;
  char32_t codePoint;
};

TEST(Cp437, BytesShowAsTheirGlyphs) {
  const GlyphRow rows[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x0D, U'♪'}, {0x1A, U'→'},      {0x1B, U'←'}, {0x41, U'A'},
      {0x7F, U'⌂'}, {0x82, U'é'}, {0xB3, U'│'}, {0xC1, U'┴'},      {0xC2, U'┬'}, {0xC4, U'─'},
      {0xDB, U'█'}, {0xE1, U'ß'}, {0xE9, U'Θ'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphRow& row : rows) EXPECT_EQ(cp437ToUnicode(row.byte), row.codePoint) << int(row.byte);
}

TEST(Cp437, NoByteIsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
    // The ranges left out are the control characters below 0x20 and those from 0x7F to 0x9F; byte
    // 0x7F passes because its glyph is the house.
    EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0)) << byte;
  }
}

TEST(Cp437, EveryByteReadsBackFromItsGlyph) {
  // Byte 0 is left out because it shows as a space, as 0x20 does, and a space reads back as 0x20.
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(cp437FromUnicode(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(cp437FromUnicode(U' '), 0x20);
}

TEST(Cp437, TextBecomesUtf8GlyphByGlyph) {
  // The literal is split before the 5, which would otherwise be read as a further digit of the hex
  // escape.
  EXPECT_EQ(utf8FromCp437("CAF\x82 \x9C"
                          "5"),
            "CAF\xC3\xA9 \xC2\xA3"
            "5");
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // tab becomes its glyph, a circle, and the zero byte a space.
  EXPECT_EQ(utf8FromCp437(std::string("\t\0\xDB", 3)), "\xE2\x97\x8B \xE2\x96\x88");
  EXPECT_EQ(utf8FromCp437("KDEN-KCOS"), "KDEN-KCOS");
}

TEST(Cp437, TypedCharactersFindTheirByte) {
  EXPECT_EQ(cp437FromUnicode(U'a'), 'a');
  EXPECT_EQ(cp437FromUnicode(U'ñ'), 0xA4);
  EXPECT_EQ(cp437FromUnicode(U'°'), 0xF8);
  EXPECT_EQ(cp437FromUnicode(U'β'), 0xE1);  // the PC's beta is the sharp s
  EXPECT_EQ(cp437FromUnicode(U'€'), std::nullopt);
  EXPECT_EQ(cp437FromUnicode(U'ő'), std::nullopt);
  EXPECT_EQ(cp437FromUnicode(U'\u0085'), std::nullopt);
}

// A terminal that shows only ASCII gets the nearest character of every glyph.
TEST(Cp437, EveryGlyphHasAnAsciiStandIn) {
  const struct {
    std::uint8_t byte;
    char standIn;
  } rows[] = {
      {0x00, ' '}, {0x01, 'o'}, {0x0F, '*'}, {0x10, '>'}, {0x1A, '>'}, {0x1B, '<'}, {0x1F, 'v'}, {0x20, ' '},
      {0x41, 'A'}, {0x7E, '~'}, {0x7F, '^'}, {0x80, 'C'}, {0x82, 'e'}, {0x9C, 'L'}, {0xA4, 'n'}, {0xA5, 'N'},
      {0xB0, '#'}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xDA, '+'}, {0xD9, '+'}, {0xDB, '#'},
      {0xDF, '#'}, {0xE1, 'B'}, {0xE9, 'O'}, {0xF8, 'o'}, {0xFE, '#'}, {0xFF, ' '},
  };
  for (const auto& row : rows) EXPECT_EQ(cp437AsciiStandIn(row.byte), row.standIn) << int(row.byte);
  for (int byte = 0; byte < 256; ++byte) {
    const char standIn = cp437AsciiStandIn(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(standIn >= 0x20 && standIn < 0x7F) << byte;
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(standIn, byte);
    }
  }
}

}  // namespace
}  // namespace suite
