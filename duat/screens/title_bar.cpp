/*
 * Gives the screens their common look, a centred bar in fixed colours and a cleared background;
 * both functions leave their colours set, so callers choose their own before writing on.
 */
#include "duat/screens/title_bar.h"

#include "suite/ui/bars.h"

namespace duat {

void showTitleBar(suite::Platform& platform, int row, std::string_view text) {
  platform.console.setColors(0, 7);
  suite::writeBarText(platform, row, text, suite::BarCentring::within79);
}

void clearForScreen(DuatContext& context) {
  suite::Console& console = context.platform.console;
  console.showCursor(false);
  suite::useNormalColors(context.platform);
  console.setBorder(context.platform.colors.borderColor);
  console.clear();
}

}  // namespace duat
