#pragma once

#include <string>

#include "logbook/logbook_context.h"

namespace logbook {

// The print selection screen: the eight report criteria with the highlighted
// one under the selection cursor; the arrows move it, C changes it, P goes to
// the report and Esc leaves.
Screen printSelectionScreen(LogbookContext& context);

// The screen's drawing and the changes of one criterion, over the selection
// and the cursor of the context.
class PrintSelectionScreen {
 public:
  explicit PrintSelectionScreen(LogbookContext& context) : context_(context) {}

  Screen run();

 private:
  enum class CriterionChange { stored, redraw, leave };
  void drawPrintSelection();
  void showSelectionValue(bool highlighted);
  void moveSelectionCursor(int step);
  CriterionChange changeCriterion();
  CriterionChange changeSelectionDate();
  CriterionChange changeSelectionAircraft();
  CriterionChange changeSelectionChoice();
  void finishCriterionChange();
  std::string& selectedValue();

  LogbookContext& context_;
};

}  // namespace logbook
