#include <cstddef>
#include <cstdint>
#include <string_view>

#include "duat/model/settings_file.h"
#include "fuzz/expect.h"

// The DUAT settings file "avduat.dat": whatever it held, the settings read
// from it write a complete file, and settings read from a written file write
// a file that reads back to the same settings. (A first save may still change
// what the field editors cannot type: a telephone number holding a double
// quote, a quoted text with leading blanks.)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const duat::SettingsRead read = duat::readSettingsBytes(bytes);
  fuzz::expect(read.lines >= 0, "a file has no fewer than no lines");
  fuzz::expect(read.stored.selectedEntry >= 1 && read.stored.selectedEntry <= 10,
               "the selected entry is one of the ten");
  const duat::SettingsRead saved = duat::readSettingsBytes(duat::settingsFileBytes(read.stored));
  fuzz::expect(saved.complete(), "a written settings file is complete");
  const duat::SettingsRead again = duat::readSettingsBytes(duat::settingsFileBytes(saved.stored));
  fuzz::expect(again.complete() && again.stored == saved.stored, "saved settings read back the same");
  return 0;
}
