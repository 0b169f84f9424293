#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/expect.h"
#include "logbook/model/logbook_commit.h"

// The intent file "plintent.dat": an intent that parses writes back bytes
// that parse to the same changes; the logbook's check and the reader of the
// earlier form take any bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const suite::CommitFiles files = logbook::logbookCommitFiles(logbook::logbookFilesIn(""));
  if (const auto earlier = logbook::parseEarlierIntent(bytes)) files.check(*earlier);
  const suite::IntentRead intent = suite::parseIntent(files, bytes);
  if (!intent.changes) return 0;
  files.check(*intent.changes);
  const suite::IntentRead again = suite::parseIntent(files, suite::intentBytes(files, *intent.changes));
  fuzz::expect(again.changes.has_value(), "a written intent parses");
  fuzz::expect(*again.changes == *intent.changes, "a written intent parses to the same changes");
  return 0;
}
