#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace suite {

// UTF-8, the encoding of the terminal, the published files and the CSV
// the suite writes.

// The next character of text at position (moved past it), or nothing when
// the bytes there do not spell one: a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a value above U+10FFFF.
std::optional<char32_t> nextUtf8Character(std::string_view text, std::size_t& position);

// The rules of a character's bytes, for a reader that takes them one by one:
// the length of the character a lead byte starts (2 to 4), or 0 when it
// starts none (ASCII, a continuation byte, C0, C1, F5 to FF); and whether
// byte may come after the first `have` bytes of a character led by lead: a
// continuation byte, the second narrowed so that no overlong form, surrogate
// or code point past U+10FFFF gets through.
int utf8Length(unsigned char lead);
bool utf8Continues(unsigned char lead, int have, unsigned char byte);

// Appends the UTF-8 bytes of codePoint.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace suite
