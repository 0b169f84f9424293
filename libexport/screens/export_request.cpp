#include "libexport/screens/export_request.h"

#include "libexport/screens/screen_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

void refuseExport(suite::Platform& platform, ExportRefusal refusal) {
  clearScreen(platform);
  writeLineAt(platform.console, 10, 20, refusalMessage(refusal));
  suite::beep(platform);
  suite::pause(platform, 3);
}

// True to go on with a state that is not in the table.
bool keepForeignState(suite::Platform& platform) {
  suite::Console& console = platform.console;
  console.blankRows(18, 23, 1, 79);
  writeLineAt(console, 20, 1, "     The state entered is not a U.S. state.");
  console.write("     Continue with this entry (Y/N)?");
  for (;;) {
    const suite::Key key = suite::waitKey(platform);
    if (key == suite::keys::kEsc || key.isLetter('N')) return false;
    if (key.isLetter('Y')) return true;
    suite::beep(platform);
  }
}

}  // namespace

Screen checkExportRequest(ExportContext& context) {
  const SelectionForm& form = context.form;
  if (const std::optional<ExportRefusal> refusal = refusalOf(form, context.indexes.userLibraryMissing)) {
    refuseExport(context.platform, *refusal);
    return Screen::selection;
  }
  const std::string& state = form.value(field::kStateLimit);
  if (!state.empty() && !isStateInTable(state) && !keepForeignState(context.platform)) {
    // Answering no empties the state and makes its field current, so the rejected entry does not
    // stay on the form.
    context.form.value(field::kStateLimit).clear();
    context.currentField = field::kStateLimit;
    return Screen::selection;
  }
  // The VOR library needs no test of its own, since refusalOf has made sure that one of the three
  // is chosen. Airports go before user waypoints if both are.
  LibraryKind library = LibraryKind::vorLibrary;
  if (form.chosen(field::kAirportChoice)) {
    library = LibraryKind::airportLibrary;
  } else if (form.chosen(field::kUserChoice)) {
    library = LibraryKind::userLibrary;
  }
  context.request = ExportRequest{library, context.indexes.of(library).count()};
  if (form.chosen(field::kPrinterChoice)) return Screen::printerExport;
  if (form.chosen(field::kDiskChoice)) return Screen::diskExport;
  return Screen::displayExport;
}

}  // namespace libexport
