#include "suite/text/utf8.h"

namespace suite {

std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& position) {
  const auto first = static_cast<unsigned char>(text[position]);
  int extra = 0;
  char32_t code = 0;
  if (first < 0x80) {
    ++position;
    return first;
  }
  if ((first & 0xE0) == 0xC0) {
    extra = 1;
    code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2;
    code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3;
    code = first & 0x07;
  } else {
    return std::nullopt;
  }
  if (position + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[position + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  position += static_cast<std::size_t>(extra) + 1;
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
