#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace suite {

// UTF-8 text and code page 437.

// The characters of UTF-8 text, or nothing when the bytes do not spell them
// (a stray continuation byte, a sequence cut short or too long, a surrogate).
std::optional<std::u32string> utf8Characters(std::string_view text);

// The characters of UTF-8 text, each byte that does not belong to a
// character read as U+FFFD; `valid` says whether there was none.
std::u32string utf8CharactersReplacing(std::string_view text, bool& valid);

// "U+20AC", for messages.
std::string codePointName(char32_t code);

// Text made code page 437 bytes, and the characters of it written as "?".
struct Cp437Text {
  std::string bytes;
  int unmatched = 0;
};

// Characters as code page 437 bytes: a character the code page has is its
// byte (é 0x82, Ñ 0xA5); any other is transliterated by iconv's //TRANSLIT
// (the en dash "-", curly quotes straight ones, ł l, Ő O, € EUR), always with
// the tables of the C.UTF-8 locale, whatever locale the user runs in; what
// has no transliteration is "?" and counted. In capitals, each letter is
// taken in its capital form first (ü Ü, á Á and so A).
Cp437Text transliteratedToCp437(std::u32string_view characters, bool capitals);

}  // namespace suite
