#pragma once

#include <string>

#include "libexport/export_context.h"
#include "suite/input/key.h"

namespace libexport {

// The selection screen: the library, the output and the limits, moved
// between with the arrows; Alt-X checks the form and starts the chosen
// export, Alt-Q ends the program.
Screen showSelectionScreen(ExportContext& context);

class SelectionScreen {
 public:
  explicit SelectionScreen(ExportContext& context) : context_(context) {}

  Screen run();

 private:
  void drawSelectionScreen();
  void drawBoxes();
  void showFieldValues();
  void highlightField();
  void showPendingEntry();
  void storePendingEntry();
  void moveToField(int fieldNumber);
  void storeAndMoveTo(int fieldNumber);
  std::optional<Screen> extendedKey(suite::Key key);
  void characterKey(char key);
  void choiceKey(char key);
  void limitKey(char key);
  std::string& currentValue() { return context_.form.value(context_.currentField); }

  ExportContext& context_;
  std::string pendingEntry_;
};

}  // namespace libexport
