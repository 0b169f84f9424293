#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/expect.h"
#include "libexport/model/color_schemes.h"

// The colour-scheme file "avst.dat": any bytes choose one of the four
// built-in schemes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const libexport::ColorScheme* scheme = &libexport::colorSchemeOf(libexport::schemeNumberOf(bytes));
  bool builtIn = false;
  for (int number = 1; number <= 4; ++number)
    builtIn = builtIn || scheme == &libexport::colorSchemeOf(static_cast<float>(number));
  fuzz::expect(builtIn, "the scheme is one of the four");
  return 0;
}
