#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/expect.h"
#include "logbook/model/profile.h"

// The profile file "pl.dat": a profile that parses writes back bytes that
// parse to a profile written back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const logbook::ProfileRead read = logbook::parseProfile(bytes);
  if (!read.profile) {
    fuzz::expect(!read.problem.empty(), "a profile that does not parse names its problem");
    return 0;
  }
  const std::string written = logbook::profileBytes(*read.profile);
  const logbook::ProfileRead again = logbook::parseProfile(written);
  fuzz::expect(again.profile.has_value(), "a written profile parses");
  fuzz::expect(logbook::profileBytes(*again.profile) == written, "a written profile reads back the same");
  return 0;
}
