/*
 * Puts a notice on a cleared screen and returns at once; how long it stays is the caller's
 * business.
 */
#include "logbook/screens/notice.h"

#include "suite/bars.h"

namespace logbook {

void showNotice(suite::Platform& platform, std::initializer_list<std::string_view> lines) {
  suite::useNormalColors(platform);
  platform.console.clear();
  suite::beep(platform);
  int row = 10;
  for (std::string_view line : lines) platform.console.writeAt(row++, 10, line);
}

}  // namespace logbook
