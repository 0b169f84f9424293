/*
 * Draws the full-width bars and sets the colour pairs the screens share. showTitleBar leaves its
 * own colours set, so a screen must choose its colours again after a bar.
 */
#include "duat/screens/title_bar.h"

#include <string>

namespace duat {

int titleBarColumn(std::size_t length) {
  const int offset = 79 - static_cast<int>(length);
  // Integer division rounds towards zero while INT rounds down, hence the extra step for a
  // negative offset. Length 20 gives 59, then 29 and column 30; length 80 gives -1, then -1 and 0,
  // raised to column 1.
  const int half = offset >= 0 ? offset / 2 : (offset - 1) / 2;
  return std::max(half + 1, 1);
}

void showTitleBar(suite::Platform& platform, int row, std::string_view text) {
  platform.console.setColors(0, 7);
  platform.console.writeAt(row, 1, std::string(suite::Console::kColumns, ' '));
  platform.console.writeAt(row, titleBarColumn(text.size()), text);
}

void useNormalColours(DuatContext& context) {
  context.platform.console.setColors(context.screenColours.textColor, context.screenColours.backgroundColor);
}

void useValueColours(DuatContext& context) {
  context.platform.console.setColors(context.screenColours.valueColor, context.screenColours.backgroundColor);
}

void useHighlightColours(DuatContext& context) {
  context.platform.console.setColors(context.screenColours.highlightForeColor,
                                     context.screenColours.highlightBackColor);
}

void clearForScreen(DuatContext& context) {
  suite::Console& console = context.platform.console;
  console.showCursor(false);
  useNormalColours(context);
  console.setBorder(context.screenColours.borderColor);
  console.clear();
}

}  // namespace duat
