#include "libexport/screens/runtime_error_report.h"

#include "libexport/model/failures.h"
#include "libexport/screens/screen_text.h"
#include "suite/text/number_text.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr int kDetailRow = 6;

}  // namespace

std::string_view failureMessage(int errorCode) {
  switch (errorCode) {
    case suite::failure::kOutOfMemory: return "Out of memory";
    case suite::failure::kDeviceTimeout: return "Device timeout - check printer";
    case suite::failure::kDeviceFault: return "Device fault - check printer";
    case suite::failure::kOutOfPaper: return "Printer problem - please fix and restart";
    case suite::failure::kDeviceIoError: return "Device I/O error - check printer";
    case suite::failure::kDiskFull: return "Disk full";
    default: return {};
  }
}

void reportRuntimeError(suite::Platform& platform, const suite::ProgramFailure& failure) {
  suite::Console& console = platform.console;
  console.clear();
  const std::string_view message = failureMessage(failure.code);
  if (message.empty()) {
    writeLine(console, "Program error number" + suite::numberForm(static_cast<float>(failure.code)) +
                           " in line" + suite::numberForm(static_cast<float>(failure.location)));
  } else {
    writeLine(console, message);
  }
  writeLine(console, "");
  writeLine(console, "");
  writeLine(console, "Press any key to continue");
  if (!failure.detail.empty()) console.writeAt(kDetailRow, 1, failure.detail);
  // The tone comes before the test of the key, so the alarm sounds at least once, and also on the
  // pass that receives the key.
  for (;;) {
    const std::optional<suite::Key> key = suite::pauseForKey(platform, 1);
    platform.terminal.tone(4000, 5);
    if (key) return;
  }
}

}  // namespace libexport
