#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace libexport {

// Little-endian fields of the binary library files. The offset counts from 0
// and must leave room for the field.
std::uint16_t unsignedWordAt(std::string_view bytes, std::size_t offset);
std::int16_t wordAt(std::string_view bytes, std::size_t offset);
// An IEEE 754 single-precision number.
float singleAt(std::string_view bytes, std::size_t offset);

void putWord(std::string& bytes, std::size_t offset, std::uint16_t value);
void putSingle(std::string& bytes, std::size_t offset, float value);

// A text in a fixed-length field: cut or filled with blanks on the right.
std::string blankFilled(std::string_view text, std::size_t length);
// The text without its trailing blanks.
std::string withoutTrailingBlanks(std::string_view text);

}  // namespace libexport
