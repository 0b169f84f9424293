/*
 * Edits one line at a screen position: each turn draws the text and its marker, takes a key and
 * changes the text or beeps. The text grows inside the result itself, and after the loop a list
 * text loses its separators or a number mode reads its value from it. Redrawing only writes over
 * cells, so the branches that shorten the text blank what they leave behind.
 */
#include "suite/ui/field_input.h"

#include "suite/text/number_text.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace suite {
namespace {

// Whether a typed character may join the text of a number field: a digit,
// "-" as the first character, and in a decimal field one ".".
bool continuesNumber(char c, const std::string& text, bool decimal, bool pointTyped) {
  if (c >= '0' && c <= '9') return true;
  if (c == '-') return text.empty();
  return c == '.' && decimal && !pointTyped;
}

// The next key that is not an extended one; each extended key beeps.
Key nextFieldKey(Platform& platform) {
  Key key = waitKey(platform);
  while (key.isExtended()) {
    beep(platform);
    key = waitKey(platform);
  }
  return key;
}

void replaceListSeparators(std::string& text) {
  for (char& ch : text) {
    if (ch == ',' || ch == '"') ch = ' ';
  }
}

}  // namespace

FieldResult inputField(Platform& platform, int fieldRow, int fieldColumn, InputMode fieldMode,
                       int fieldMaxLength) {
  Console& console = platform.console;
  const bool listText = fieldMode == InputMode::listTextInput;
  const bool text = listText || fieldMode == InputMode::textInput;
  const bool decimal = fieldMode == InputMode::decimalInput;
  FieldResult result;
  std::string& typed = result.fieldText;
  bool pointTyped = false;
  for (;;) {
    console.writeAt(fieldRow, fieldColumn, typed);
    useMarkerColors(platform);
    console.write("_");
    useNormalColors(platform);
    const Key key = nextFieldKey(platform);
    const char c = static_cast<char>(key.code());
    if (key == keys::kEnter) break;
    if (key == keys::kEsc) {
      if (typed.empty()) {
        result.fieldCancelled = true;
        break;
      }
      // Blanked before the clear, while the old length is still known; the count takes in the text
      // and the marker behind it.
      console.blankAt(fieldRow, fieldColumn, static_cast<int>(typed.size()) + 2);
      typed.clear();
      pointTyped = false;
    } else if (key == keys::kBackspace) {
      if (typed.empty()) {
        beep(platform);
        continue;
      }
      if (typed.back() == '.') pointTyped = false;
      typed.pop_back();
      // Two cells: the character taken back and the marker after it. With "123" at column 10 the
      // marker is at 13; the size is now 2, so columns 12 and 13 are blanked.
      console.blankAt(fieldRow, fieldColumn + static_cast<int>(typed.size()), 2);
    } else if (text ? fieldMaxLength > 0 && static_cast<int>(typed.size()) >= fieldMaxLength
                    : !continuesNumber(c, typed, decimal, pointTyped)) {
      beep(platform);
    } else {
      pointTyped = pointTyped || (!text && c == '.');
      typed += c;
    }
  }
  // The blank wipes the marker. List text is drawn before its separators are replaced, so the
  // screen keeps the commas typed.
  console.writeAt(fieldRow, fieldColumn, typed + " ");
  if (listText) replaceListSeparators(typed);
  if (!text) result.fieldValue = valueOf(typed);
  return result;
}

}  // namespace suite
