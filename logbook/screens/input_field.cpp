#include <string>

#include "logbook/logbook.h"
#include "suite/bars.h"
#include "suite/number_text.h"

namespace logbook {
namespace {

// Whether a typed character may join the text of a number field: a digit,
// "-" as the first character, and in a decimal field one ".".
bool continuesNumber(char c, const std::string& text, bool decimal, bool pointTyped) {
  if (c >= '0' && c <= '9') return true;
  if (c == '-') return text.empty();
  return c == '.' && decimal && !pointTyped;
}

}  // namespace

// One line editor with its blinking marker. Esc clears a typed text and
// cancels an empty one; Backspace takes back the last character; the number
// modes refuse every character that cannot continue their number.
FieldResult Logbook::inputField(int fieldRow, int fieldColumn, InputMode fieldMode, int fieldMaxLength) {
  suite::Console& console = platform_.console;
  const bool listText = fieldMode == InputMode::listTextInput;
  const bool text = listText || fieldMode == InputMode::textInput;
  const bool decimal = fieldMode == InputMode::decimalInput;
  FieldResult result;
  std::string& typed = result.fieldText;
  bool pointTyped = false;
  for (;;) {
    console.writeAt(fieldRow, fieldColumn, typed);
    suite::useMarkerColors(platform_);
    console.write("_");
    suite::useNormalColors(platform_);
    suite::Key key = readKey();
    while (key.isExtended()) {
      suite::beep(platform_);
      key = readKey();
    }
    const char c = static_cast<char>(key.code());
    if (key == suite::keys::kEnter) break;
    if (key == suite::keys::kEsc) {
      if (typed.empty()) {
        result.fieldCancelled = true;
        break;
      }
      console.blankAt(fieldRow, fieldColumn, static_cast<int>(typed.size()) + 2);
      typed.clear();
      pointTyped = false;
    } else if (key == suite::keys::kBackspace) {
      if (typed.empty()) {
        suite::beep(platform_);
        continue;
      }
      if (typed.back() == '.') pointTyped = false;
      typed.pop_back();
      console.blankAt(fieldRow, fieldColumn + static_cast<int>(typed.size()), 2);
    } else if (text) {
      if (fieldMaxLength > 0 && static_cast<int>(typed.size()) >= fieldMaxLength) {
        suite::beep(platform_);
        continue;
      }
      typed += c;
    } else {
      if (!continuesNumber(c, typed, decimal, pointTyped)) {
        suite::beep(platform_);
        continue;
      }
      pointTyped = pointTyped || c == '.';
      typed += c;
    }
  }
  console.writeAt(fieldRow, fieldColumn, typed + " ");
  if (listText) {
    for (char& ch : typed) {
      if (ch == ',' || ch == '"') ch = ' ';
    }
  }
  if (!text) result.fieldValue = suite::valueOf(typed);
  return result;
}

}  // namespace logbook
