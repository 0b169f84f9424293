#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/expect.h"
#include "logbook/model/logbook_commit.h"

// The intent file "plintent.dat": an intent that parses writes back bytes
// that parse to the same intent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<logbook::CommitIntent> intent = logbook::parseIntent(bytes);
  if (!intent) return 0;
  const std::optional<logbook::CommitIntent> again = logbook::parseIntent(logbook::intentBytes(*intent));
  fuzz::expect(again.has_value(), "a written intent parses");
  fuzz::expect(again->kind == intent->kind && again->logLength == intent->logLength &&
                   again->logBytes == intent->logBytes && again->profileBytes == intent->profileBytes,
               "a written intent parses to the same intent");
  return 0;
}
