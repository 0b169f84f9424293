#pragma once

#include <cstdint>
#include <string_view>

#include "libexport/model/library_layout.h"

namespace fuzz {

// A fuzz input for a library reader: its first byte chooses the library, the
// rest are the file's bytes.
struct LibraryInput {
  libexport::LibraryKind kind = libexport::LibraryKind::airportLibrary;
  std::string_view bytes;
};

inline LibraryInput libraryInputOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const auto kind = static_cast<libexport::LibraryKind>(1 + data[0] % 3);
  return {kind, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

}  // namespace fuzz
