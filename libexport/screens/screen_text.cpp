#include "libexport/screens/screen_text.h"

#include "suite/ui/bars.h"

namespace libexport {
namespace {

constexpr std::int64_t kProgressIntervalMs = 100;

}  // namespace

void writeLine(suite::Console& console, std::string_view text) {
  const int row = console.cursorRow();
  console.write(text);
  // A text of 80 characters from column 1 has already taken the cursor to the next row; moving on
  // again would leave a blank row.
  const bool endedAtTheEdge = !text.empty() && console.cursorRow() > row && console.cursorColumn() == 1;
  if (!endedAtTheEdge && console.cursorRow() < suite::Console::kRows)
    console.locate(console.cursorRow() + 1, 1);
}

void writeLineAt(suite::Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  writeLine(console, text);
}

void clearScreen(suite::Platform& platform) {
  suite::useNormalColors(platform);
  platform.console.setBorder(platform.colors.borderColor);
  platform.console.clear();
}

void ProgressView::update() {
  const std::int64_t now = platform_.terminal.steadyMs();
  // The starting value -1 lets the first call through; after a render at 1000, a call at 1099 is
  // dropped and one at 1100 renders.
  if (lastShown_ >= 0 && now - lastShown_ < kProgressIntervalMs) return;
  lastShown_ = now;
  platform_.terminal.render(platform_.console);
}

void ProgressView::finish() {
  lastShown_ = platform_.terminal.steadyMs();
  platform_.terminal.render(platform_.console);
}

}  // namespace libexport
