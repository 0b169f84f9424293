#include "libexport/screens/selection_screen.h"

#include <string_view>

#include "libexport/screens/export_request.h"
#include "libexport/screens/screen_text.h"
#include "suite/text/ascii.h"
#include "suite/text/formats.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace libexport {
namespace {

constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

constexpr std::string_view kChoiceKeyBar = "Yes    No    Alt-Xport    Alt-Quit";
constexpr std::string_view kEntryKeyBar = "MAKE ENTRY   Alt-Xport    Alt-Quit";

constexpr std::string_view kHelpLines[] = {
    "  Move the cursor with the arrow keys.  Select the library to export and ",
    "  the output device by pressing the 'Y' or 'N' keys (for yes or no).",
    "",
    "  Limit the selection to a particular state if you wish by entering the",
    "  two character state abbreviation (press 'Del' to remove).  Likewise,",
    "  enter latitude and longitude limits if desired.",
};

// A single-line box: its rows of inner text between a top edge, a rule under
// the first row and a bottom edge.
void drawBox(suite::Console& console, int top, int column, std::initializer_list<std::string_view> rows) {
  // The first row sets the width, so there must be at least one row and the others must be just as
  // long, or the right edge would not line up. Four rows from top 2 take rows 2 to 8: edge,
  // heading, rule, three choices, edge.
  const std::size_t inner = rows.begin()->size();
  const std::string edge(inner, '\xC4');
  writeLineAt(console, top, column, "\xDA" + edge + "\xBF");
  int row = top + 1;
  bool first = true;
  for (std::string_view text : rows) {
    writeLineAt(console, row++, column, "\xB3" + std::string(text) + "\xB3");
    if (first) writeLineAt(console, row++, column, "\xC3" + edge + "\xB4");
    first = false;
  }
  writeLineAt(console, row, column, "\xC0" + edge + "\xD9");
}

}  // namespace

Screen showSelectionScreen(ExportContext& context) { return SelectionScreen(context).run(); }

Screen SelectionScreen::run() {
  drawSelectionScreen();
  for (;;) {
    const suite::Key key = suite::waitKey(context_.platform);
    if (key.isExtended()) {
      if (const std::optional<Screen> next = extendedKey(key)) return *next;
    } else {
      characterKey(suite::upperAscii(static_cast<char>(key.code())));
    }
  }
}

void SelectionScreen::drawSelectionScreen() {
  suite::Platform& platform = context_.platform;
  clearScreen(platform);
  suite::showBar(platform, 1, "Aviscribe Library eXport");
  drawBoxes();
  // The limits box starts at row 9 and has six rows, so with its edges and rule it ends at row 17;
  // the six help lines then fill rows 18 to 23.
  platform.console.locate(18, 1);
  for (std::string_view line : kHelpLines) writeLine(platform.console, line);
  // Paints every field in the value colours, the current one included, so the highlight has to
  // come after it.
  showFieldValues();
  highlightField();
  pendingEntry_.clear();
}

void SelectionScreen::drawBoxes() {
  suite::Console& console = context_.platform.console;
  drawBox(console, 2, 14,
          {"     LIBRARY      ", " KXR Airport      ", " User Airport     ", " VOR              "});
  drawBox(console, 2, 46,
          {"    OUTPUT TO     ", " Printer          ", " Disk             ", " Display          "});
  drawBox(console, 9, 14,
          {"                      LIMITS                      ",
           " Limit State Selection To                         ",
           " Lower Latitude Limit  (Ex: 37 for Colorado)      ",
           " Upper Latitude Limit  (Ex: 41 for Colorado)      ",
           " Lower Longitude Limit (Ex: 102 for Colorado)     ",
           " Upper Longitude Limit (Ex: 109 for Colorado)     "});
}

void SelectionScreen::showFieldValues() {
  suite::useValueColors(context_.platform);
  for (int number = 1; number <= field::kCount; ++number) {
    const FieldLayout& layout = fieldLayout(number);
    // Padding to the full display width wipes what a longer earlier value or a highlight left in
    // the field.
    writeLineAt(
        context_.platform.console, layout.row, layout.column,
        suite::textField(context_.form.value(number), static_cast<std::size_t>(displayWidth(number))));
  }
  suite::useNormalColors(context_.platform);
}

void SelectionScreen::highlightField() {
  const FieldLayout& layout = fieldLayout(context_.currentField);
  suite::useBarColors(context_.platform);
  context_.platform.console.writeAt(
      layout.row, layout.column,
      suite::textField(currentValue(), static_cast<std::size_t>(displayWidth(context_.currentField))));
  suite::useNormalColors(context_.platform);
  suite::showBar(context_.platform, 25, isChoiceField(context_.currentField) ? kChoiceKeyBar : kEntryKeyBar);
}

// Draws the text typed so far in place of the stored value, which stays unchanged in the form.
void SelectionScreen::showPendingEntry() {
  const FieldLayout& layout = fieldLayout(context_.currentField);
  suite::useBarColors(context_.platform);
  context_.platform.console.writeAt(
      layout.row, layout.column,
      suite::textField(pendingEntry_, static_cast<std::size_t>(displayWidth(context_.currentField))));
  suite::useNormalColors(context_.platform);
}

void SelectionScreen::storePendingEntry() {
  // An empty entry means nothing was typed, so passing over a field with the arrows keeps its
  // stored value.
  if (pendingEntry_.empty()) return;
  currentValue() = pendingEntry_;
  pendingEntry_.clear();
}

void SelectionScreen::moveToField(int fieldNumber) {
  // Repainting everything takes the highlight off the field being left, and also shows the fields
  // of a group that choiceKey has just changed.
  showFieldValues();
  context_.currentField = fieldNumber;
  highlightField();
}

void SelectionScreen::storeAndMoveTo(int fieldNumber) {
  storePendingEntry();
  moveToField(fieldNumber);
}

// Returns the screen to go to, or nothing to stay on this one. The arrows store the typed entry
// before they move, because afterwards currentValue would name the new field.
std::optional<Screen> SelectionScreen::extendedKey(suite::Key key) {
  const FieldLayout& layout = fieldLayout(context_.currentField);
  switch (key.code()) {
    case suite::scan::kAltQ: return Screen::end;
    case suite::scan::kUp: storeAndMoveTo(layout.upField); break;
    case suite::scan::kDown: storeAndMoveTo(layout.downField); break;
    case suite::scan::kRight: storeAndMoveTo(layout.rightField); break;
    case suite::scan::kLeft: storeAndMoveTo(layout.leftField); break;
    case suite::scan::kAltX: return checkExportRequest(context_);
    case suite::scan::kDel:
      if (isChoiceField(context_.currentField)) {
        suite::beep(context_.platform);
      } else {
        currentValue().clear();
        highlightField();
      }
      break;
    default: suite::beep(context_.platform);
  }
  return std::nullopt;
}

void SelectionScreen::characterKey(char key) {
  // These two cases come first because they serve both kinds of field. Only limitKey adds to
  // pendingEntry_, so in a choice field it is empty and Esc and Enter never get as far as
  // choiceKey.
  if (pendingEntry_.empty() && key == kEsc) {
    suite::beep(context_.platform);
  } else if (pendingEntry_.empty() && key == kEnter) {
    moveToField(fieldLayout(context_.currentField).enterField);
  } else if (isChoiceField(context_.currentField)) {
    choiceKey(key);
  } else {
    limitKey(key);
  }
}

// Y keeps one field of its group "YES"; N sets the current one "NO". Both
// then go on as Enter.
void SelectionScreen::choiceKey(char key) {
  if (key != 'Y' && key != 'N') {
    suite::beep(context_.platform);
    return;
  }
  if (key == 'Y') {
    const int first = isLibraryChoice(context_.currentField) ? field::kAirportChoice : field::kPrinterChoice;
    // The three choices of a group have consecutive numbers. All are set to "NO" first and the
    // current one to "YES" below, so Y leaves exactly one chosen; N touches only its own field and
    // may leave the group without a choice.
    for (int number = first; number < first + 3; ++number) context_.form.value(number) = std::string(kNo);
  }
  currentValue() = std::string(key == 'Y' ? kYes : kNo);
  moveToField(fieldLayout(context_.currentField).enterField);
}

// Esc and Enter arrive here only with something typed, as characterKey has dealt with them for an
// empty entry.
void SelectionScreen::limitKey(char key) {
  if (key == kBackspace) {
    if (pendingEntry_.empty()) {
      suite::beep(context_.platform);
    } else if (pendingEntry_.size() == 1) {
      pendingEntry_.clear();
      highlightField();
    } else {
      pendingEntry_.pop_back();
      showPendingEntry();
    }
  } else if (key == kEsc) {
    pendingEntry_.clear();
    highlightField();
  } else if (key == kEnter) {
    // A state stored with Enter needs both letters.
    if (context_.currentField == field::kStateLimit && pendingEntry_.size() == 1) {
      suite::beep(context_.platform);
      return;
    }
    storePendingEntry();
    moveToField(fieldLayout(context_.currentField).enterField);
  } else if (acceptsLimitKey(context_.currentField, pendingEntry_, key)) {
    pendingEntry_ += key;
    showPendingEntry();
  } else {
    suite::beep(context_.platform);
  }
}

}  // namespace libexport
