/*
 * Sets the console's one current colour pair by role and draws centred bars with it. A role chosen
 * here stays in force for later writes until another call replaces it, except that showBar itself
 * ends in the normal pair.
 */
#include "suite/screen/bars.h"

#include <cmath>
#include <string>

namespace suite {

void useNormalColors(Platform& platform) {
  platform.console.setColors(platform.colors.textColor, platform.colors.backgroundColor);
}

void useBarColors(Platform& platform) {
  platform.console.setColors(platform.colors.highlightForeColor, platform.colors.highlightBackColor);
}

void useValueColors(Platform& platform) {
  platform.console.setColors(platform.colors.valueColor, platform.colors.backgroundColor);
}

void useWarningColors(Platform& platform) { platform.console.setColors(31, platform.colors.backgroundColor); }

void useMarkerColors(Platform& platform) { platform.console.setColors(23, platform.colors.backgroundColor); }

// 5 characters give 37.5, rounded to 38; 7 give 36.5, rounded to 36. From 79 on the result is 0 or
// less, which locate raises to column 1.
int barColumn(std::size_t length) {
  return static_cast<int>(std::nearbyint(40.0 - static_cast<double>(length) / 2.0));
}

void showBar(Platform& platform, int row, std::string_view text) {
  useBarColors(platform);
  platform.console.writeAt(row, 1, std::string(Console::kColumns, ' '));
  platform.console.writeAt(row, barColumn(text.size()), text);
  useNormalColors(platform);
}

void clearKeyBar(Platform& platform) { platform.console.blankAt(25, 1, Console::kColumns); }

void beep(Platform& platform) { platform.terminal.bell(); }

}  // namespace suite
