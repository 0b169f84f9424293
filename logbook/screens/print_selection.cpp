#include <string>
#include <string_view>

#include "logbook/logbook.h"
#include "suite/bars.h"
#include "suite/formats.h"

namespace logbook {
namespace {

constexpr int kFirstCriterionRow = 10;
constexpr int kLabelColumn = 20;
constexpr int kValueColumn = 50;
constexpr int kValueWidth = 25;

// Up arrow, down arrow, then the commands.
std::string selectionKeyBar() { return "\x18     \x19       Change       Print       Esc"; }

}  // namespace

Screen Logbook::printSelectionScreen() {
  drawPrintSelection();
  for (;;) {
    const suite::Key key = readKey();
    if (key == suite::keys::kUp) {
      moveSelectionCursor(-1);
    } else if (key == suite::keys::kDown) {
      moveSelectionCursor(1);
    } else if (key.isExtended()) {
      suite::beep(platform_);
    } else if (key == suite::keys::kEsc) {
      return Screen::leave;
    } else if (key.isLetter('P')) {
      return Screen::report;
    } else if (key.isLetter('C')) {
      const CriterionChange change = selectionCursor_ <= 2   ? changeSelectionDate()
                                     : selectionCursor_ == 3 ? changeSelectionAircraft()
                                                             : changeSelectionChoice();
      if (change == CriterionChange::leave) return Screen::leave;
      if (change == CriterionChange::redraw) drawPrintSelection();
      if (change == CriterionChange::stored) finishCriterionChange();
    } else {
      suite::beep(platform_);
    }
  }
}

void Logbook::drawPrintSelection() {
  suite::Console& console = platform_.console;
  suite::useNormalColors(platform_);
  console.clear();
  suite::showBar(platform_, 1, "P R I N T   P I L O T   L O G B O O K");
  for (int criterion = 0; criterion < kCriteria; ++criterion) {
    console.writeAt(kFirstCriterionRow + criterion, kLabelColumn,
                    kCriterionLabels[static_cast<std::size_t>(criterion)]);
  }
  suite::showBar(platform_, 25, selectionKeyBar());
  for (int criterion = 0; criterion < kCriteria; ++criterion) {
    console.writeAt(kFirstCriterionRow + criterion, kValueColumn,
                    suite::textField(printSelection_[static_cast<std::size_t>(criterion)], kValueWidth));
  }
  showSelectionValue(true);
}

void Logbook::showSelectionValue(bool highlighted) {
  if (highlighted) suite::useBarColors(platform_);
  const std::string& value = printSelection_[static_cast<std::size_t>(selectionCursor_ - 1)];
  platform_.console.writeAt(kFirstCriterionRow + selectionCursor_ - 1, kValueColumn,
                            suite::textField(value, kValueWidth));
  suite::useNormalColors(platform_);
}

void Logbook::moveSelectionCursor(int step) {
  showSelectionValue(false);
  selectionCursor_ = (selectionCursor_ - 1 + step + kCriteria) % kCriteria + 1;
  showSelectionValue(true);
}

void Logbook::finishCriterionChange() {
  suite::useNormalColors(platform_);
  platform_.console.blankRows(19, 23, 20, 50);
  suite::showBar(platform_, 25, selectionKeyBar());
  moveSelectionCursor(1);
}

}  // namespace logbook
