/*
 * Reads and writes numbers low byte first, whatever the machine's own byte order, and fits texts
 * to fixed lengths. The offsets are not checked here.
 */
#include "libexport/model/byte_fields.h"

#include <bit>

namespace libexport {

std::uint16_t unsignedWordAt(std::string_view bytes, std::size_t offset) {
  // Without the unsigned casts a byte from 80 hex up could extend its sign over the other half.
  // The bytes F0 D8 give 55536, which wordAt turns into -10000.
  const auto low = static_cast<std::uint8_t>(bytes[offset]);
  const auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
  return static_cast<std::uint16_t>(low | (high << 8));
}

std::int16_t wordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(unsignedWordAt(bytes, offset));
}

void putWord(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putSingle(std::string& bytes, std::size_t offset, float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

std::string blankFilled(std::string_view text, std::size_t length) {
  std::string field(text.substr(0, length));
  field.resize(length, ' ');
  return field;
}

}  // namespace libexport
