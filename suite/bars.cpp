/*
 * Draws bars and reads keys for the screens through the shared Platform. Drawing changes only the
 * console, and nothing is visible until a wait or pause renders it. Key presses pass through the
 * programKey hook in waitKey and pollKey, but not in waitAnyKey or pause.
 */
#include "suite/bars.h"

#include <cmath>
#include <string>

namespace suite {

void useNormalColors(Platform& platform) {
  platform.console.setColors(platform.colors.textColor, platform.colors.backgroundColor);
}

void useBarColors(Platform& platform) {
  platform.console.setColors(platform.colors.highlightForeColor, platform.colors.highlightBackColor);
}

void useWarningColors(Platform& platform) { platform.console.setColors(31, platform.colors.backgroundColor); }

void useMarkerColors(Platform& platform) { platform.console.setColors(23, platform.colors.backgroundColor); }

int barColumn(std::size_t length) {
  // nearbyint rounds halves to even in the default rounding mode: length 5 gives 37.5 and column
  // 38, length 7 gives 36.5 and column 36.
  return static_cast<int>(std::nearbyint(40.0 - static_cast<double>(length) / 2.0));
}

void showBar(Platform& platform, int row, std::string_view text) {
  useBarColors(platform);
  // Fills the whole row first, so no old text is left beside a shorter one.
  platform.console.writeAt(row, 1, std::string(Console::kColumns, ' '));
  platform.console.writeAt(row, barColumn(text.size()), text);
  useNormalColors(platform);
}

void clearKeyBar(Platform& platform) { platform.console.blankAt(25, 1, Console::kColumns); }

Key waitAnyKey(Platform& platform) {
  for (;;) {
    // Drawn again on every pass, so that changes made by the idle hook appear within about 50 ms.
    platform.terminal.render(platform.console);
    // With an idle hook the wait wakes now and then to let it work.
    const int slice = platform.idle ? 50 : -1;
    if (std::optional<Key> key = platform.terminal.readKey(slice)) return *key;
    if (platform.idle) platform.idle();
  }
}

Key waitKey(Platform& platform) {
  const Key key = waitAnyKey(platform);
  if (platform.programKey) platform.programKey(key);
  return key;
}

std::optional<Key> pollKey(Platform& platform) {
  if (!platform.terminal.keyWaiting()) return std::nullopt;
  // May still return no key although one was waiting, hence the check before the hook.
  std::optional<Key> key = platform.terminal.readKey(0);
  if (key && platform.programKey) platform.programKey(*key);
  return key;
}

void beep(Platform& platform) { platform.terminal.bell(); }

void pause(Platform& platform, int seconds) {
  platform.terminal.render(platform.console);
  platform.terminal.readKey(seconds * 1000);
}

}  // namespace suite
