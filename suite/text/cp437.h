#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace suite {

// Code page 437, the character set of the PC text screen.

// The Unicode code point of the glyph of each byte, 0 to 255. Every byte is a
// glyph: 0 is a blank, 1 to 31 the smileys, card suits and arrows, 127 the
// house; nothing in the table is a control character.
const std::array<char32_t, 256>& cp437Glyphs();

inline char32_t cp437ToUnicode(std::uint8_t byte) { return cp437Glyphs()[byte]; }

// The byte whose glyph is codePoint, or nothing when code page 437 has no such
// character. Code points below 128 are their own byte (ASCII), so the blank
// reads back as 32, not 0.
std::optional<std::uint8_t> cp437FromUnicode(char32_t codePoint);

// The printable ASCII character nearest to the glyph of each byte, for a
// terminal that can show nothing else: the byte itself from 32 to 126, the
// letter of an accented letter, '+', '-' and '|' for the lines and corners
// of boxes, '#' for blocks and shades, '>' '<' '^' 'v' for arrows.
char cp437AsciiStandIn(std::uint8_t byte);

// CP437 bytes as UTF-8 text, every byte as its glyph (so no control
// character comes out: a stored tab is its picture, NUL a blank).
std::string utf8FromCp437(std::string_view bytes);

}  // namespace suite
