#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace libexport {

// Little-endian fields of the binary library files. The offset counts from 0
// and must leave room for the field.
std::uint16_t unsignedWordAt(std::string_view bytes, std::size_t offset);
std::int16_t wordAt(std::string_view bytes, std::size_t offset);
// An IEEE 754 single-precision number. Inline: a library's positions are
// thousands of them.
inline float singleAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, bytes.data() + offset, sizeof bits);
  } else {
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
  }
  return std::bit_cast<float>(bits);
}

void putWord(std::string& bytes, std::size_t offset, std::uint16_t value);
void putSingle(std::string& bytes, std::size_t offset, float value);

// A text in a fixed-length field: cut or filled with blanks on the right.
std::string blankFilled(std::string_view text, std::size_t length);

}  // namespace libexport
