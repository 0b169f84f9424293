/*
 * Decodes and encodes UTF-8 one character at a time. nextUtf8Character takes the length from the
 * lead byte, then has utf8Continues check each later byte while it gathers their bits. appendUtf8
 * does the reverse, choosing one to four bytes by the size of the code point.
 */
#include "suite/text/utf8.h"

namespace suite {

int utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool utf8Continues(unsigned char lead, int have, unsigned char byte) {
  if (byte < 0x80 || byte > 0xBF) return false;
  // Only the second byte has a range that depends on the lead.
  if (have != 1) return true;
  switch (lead) {
    case 0xE0: return byte >= 0xA0;
    case 0xED: return byte <= 0x9F;
    case 0xF0: return byte >= 0x90;
    case 0xF4: return byte <= 0x8F;
    default: return true;
  }
}

std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& position) {
  // The caller must keep position below text.size(), as this byte is read unchecked.
  const auto first = static_cast<unsigned char>(text[position]);
  if (first < 0x80) {
    ++position;
    return first;
  }
  const int length = utf8Length(first);
  if (length == 0 || position + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  // The mask keeps the lead's payload bits: for C3 A9 it is 0x1F, leaving 3, and 3 << 6 | 0x29
  // gives 0xE9.
  char32_t code = first & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[position + static_cast<std::size_t>(i)]);
    if (!utf8Continues(first, i, next)) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Moved only once every byte has passed, so a refusal leaves position where it was.
  position += static_cast<std::size_t>(length);
  return code;
}

void appendUtf8(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace suite
