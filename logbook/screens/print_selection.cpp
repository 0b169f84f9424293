#include "logbook/screens/print_selection.h"

#include <string>
#include <string_view>

#include "suite/text/formats.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

constexpr int kFirstCriterionRow = 10;
constexpr int kLabelColumn = 20;
constexpr int kValueColumn = 50;
constexpr int kValueWidth = 25;

// Up arrow, down arrow, then the commands.
std::string selectionKeyBar() { return "\x18     \x19       Change       Print       Esc"; }

}  // namespace

Screen printSelectionScreen(LogbookContext& context) { return PrintSelectionScreen(context).run(); }

Screen PrintSelectionScreen::run() {
  drawPrintSelection();
  for (;;) {
    const suite::Key key = suite::waitKey(context_.platform);
    // The arrows have to be tested before the general test for extended keys, which only beeps.
    if (key == suite::keys::kUp) {
      moveSelectionCursor(-1);
    } else if (key == suite::keys::kDown) {
      moveSelectionCursor(1);
    } else if (key.isExtended()) {
      suite::beep(context_.platform);
    } else if (key == suite::keys::kEsc) {
      return Screen::leave;
    } else if (key.isLetter('P')) {
      return Screen::report;
    } else if (key.isLetter('C')) {
      const CriterionChange change = changeCriterion();
      // The three outcomes exclude each other. A redraw leaves the cursor where the change put it,
      // while a stored value moves it on by one.
      if (change == CriterionChange::leave) return Screen::leave;
      if (change == CriterionChange::redraw) drawPrintSelection();
      if (change == CriterionChange::stored) finishCriterionChange();
    } else {
      suite::beep(context_.platform);
    }
  }
}

PrintSelectionScreen::CriterionChange PrintSelectionScreen::changeCriterion() {
  // Cursor positions 1 and 2 are the dates, 3 is the aircraft and 4 to 8 are the one-key choices.
  if (context_.selectionCursor <= 2) return changeSelectionDate();
  if (context_.selectionCursor == 3) return changeSelectionAircraft();
  return changeSelectionChoice();
}

// Gives a reference into the context, so assigning to it stores the new value. The cursor counts
// from 1: position 3 is element 2.
std::string& PrintSelectionScreen::selectedValue() {
  return context_.printSelection[static_cast<std::size_t>(context_.selectionCursor - 1)];
}

void PrintSelectionScreen::drawPrintSelection() {
  suite::Platform& platform = context_.platform;
  suite::Console& console = platform.console;
  suite::useNormalColors(platform);
  console.clear();
  suite::showBar(platform, 1, "P R I N T   P I L O T   L O G B O O K");
  for (int criterion = 0; criterion < kCriteria; ++criterion) {
    console.writeAt(kFirstCriterionRow + criterion, kLabelColumn,
                    kCriterionLabels[static_cast<std::size_t>(criterion)]);
  }
  suite::showBar(platform, 25, selectionKeyBar());
  for (int criterion = 0; criterion < kCriteria; ++criterion) {
    console.writeAt(
        kFirstCriterionRow + criterion, kValueColumn,
        suite::textField(context_.printSelection[static_cast<std::size_t>(criterion)], kValueWidth));
  }
  // Drawn over the plain value just written, so that exactly one criterion is highlighted.
  showSelectionValue(true);
}

// Works on the row the cursor names at the time of the call, so a move must call it once before
// and once after changing the cursor.
void PrintSelectionScreen::showSelectionValue(bool highlighted) {
  if (highlighted) suite::useBarColors(context_.platform);
  context_.platform.console.writeAt(kFirstCriterionRow + context_.selectionCursor - 1, kValueColumn,
                                    suite::textField(selectedValue(), kValueWidth));
  suite::useNormalColors(context_.platform);
}

void PrintSelectionScreen::moveSelectionCursor(int step) {
  showSelectionValue(false);
  // Wraps at both ends. With eight criteria, up from 1 gives (0 - 1 + 8) % 8 + 1 = 8, and down
  // from 8 gives (7 + 1 + 8) % 8 + 1 = 1. Adding kCriteria keeps the remainder from going
  // negative.
  context_.selectionCursor = (context_.selectionCursor - 1 + step + kCriteria) % kCriteria + 1;
  showSelectionValue(true);
}

// Wipes the question below the criteria and restores the key bar without a full redraw, then steps
// to the next criterion.
void PrintSelectionScreen::finishCriterionChange() {
  suite::useNormalColors(context_.platform);
  context_.platform.console.blankRows(19, 23, 20, 50);
  suite::showBar(context_.platform, 25, selectionKeyBar());
  moveSelectionCursor(1);
}

}  // namespace logbook
