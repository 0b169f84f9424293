#pragma once

#include <array>
#include <string>

namespace libexport {

// A large letter of the title banner: width columns of line-drawing
// characters and one blank column after them, five rows high.
struct Glyph {
  int width = 0;
  std::array<std::string, 5> rows;  // CP437 bytes, width + 1 each
};

// The glyph of a character: the blank, "!" to "Z" and "a" to "z"; nothing
// for any other character.
const Glyph* glyphOf(unsigned char character);

}  // namespace libexport
