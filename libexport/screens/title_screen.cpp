/*
 * Draws the program title and returns without waiting for a key. The cells are all filled first
 * and rendered once at the end, so the screen appears whole and stays until something else is
 * rendered.
 */
#include "libexport/screens/title_screen.h"

#include "libexport/screens/banner.h"
#include "libexport/screens/screen_text.h"

namespace libexport {

void showTitleScreen(ExportContext& context) {
  suite::Platform& platform = context.platform;
  clearScreen(platform);
  const auto attribute = static_cast<std::uint8_t>(context.scheme.bannerAttribute);
  drawBanner(platform.console, 6, 20, attribute, "AVISCRIBE");
  platform.console.writeAt(6, 54, "TM");
  drawBanner(platform.console, 12, 10, attribute, "Library export");
  platform.console.writeAt(20, 33, "Version 1.0");
  platform.console.writeAt(22, 30, "One Moment Please");
  platform.terminal.render(platform.console);
}

}  // namespace libexport
