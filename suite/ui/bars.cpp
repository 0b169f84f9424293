/*
 * Sets the console's colors and draws centred bars of text. The colors stay in force until the
 * next call that sets them, so showBar selects the bar colors, writes, and then puts the normal
 * ones back.
 */
#include "suite/ui/bars.h"

#include <algorithm>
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

int barColumn(std::size_t length, BarCentring centring) {
  if (centring == BarCentring::evenHalves)
    return static_cast<int>(std::nearbyint(40.0 - static_cast<double>(length) / 2.0));
  const int offset = 79 - static_cast<int>(length);
  // Rounds down for negative offsets too, where plain division would round towards zero. Length 7
  // gives 72, 36 and column 37; length 80 gives -1, -1 and 0, raised to column 1.
  const int half = offset >= 0 ? offset / 2 : (offset - 1) / 2;
  return std::max(half + 1, 1);
}

void showBar(Platform& platform, int row, std::string_view text) {
  useBarColors(platform);
  writeBarText(platform, row, text, BarCentring::evenHalves);
  useNormalColors(platform);
}

void writeBarText(Platform& platform, int row, std::string_view text, BarCentring centring) {
  // Blanks the whole row first, so nothing of a longer earlier text remains beside the new one.
  platform.console.writeAt(row, 1, std::string(Console::kColumns, ' '));
  platform.console.writeAt(row, barColumn(text.size(), centring), text);
}

void clearKeyBar(Platform& platform) { platform.console.blankAt(25, 1, Console::kColumns); }

void beep(Platform& platform) { platform.terminal.bell(); }

}  // namespace suite
