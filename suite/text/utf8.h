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

// Appends the UTF-8 bytes of codePoint.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace suite
