/*
 * Edits one line of text in place, key by key, starting where the cursor stands on entry. The text
 * so far is kept in a string and drawn again with its marker on each turn, so the cell after the
 * last allowed character must be free for the marker.
 */
#include "duat/screens/field_editor.h"

#include "suite/ui/key_wait.h"

namespace duat {
namespace {

bool refused(std::uint8_t character, FieldKind kind) {
  return character == '"' || character == 0 || character == '\n' ||
         (kind == FieldKind::commaFreeText && character == ',');
}

}  // namespace

std::string editField(suite::Platform& platform, FieldKind kind, std::size_t maxLength) {
  suite::Console& console = platform.console;
  const int row = console.cursorRow();
  const int column = console.cursorColumn();
  std::string text;
  for (;;) {
    console.writeAt(row, column, text + "_");
    const suite::Key key = suite::waitKey(platform);
    if (key.isExtended()) continue;
    if (key == suite::keys::kEnter) {
      console.writeAt(row, column, text + " ");
      return text;
    }
    if (key == suite::keys::kEsc) {
      if (text.empty()) {
        console.writeAt(row, column, " ");
        return kCancelled;
      }
      console.blankAt(row, column, static_cast<int>(text.size()) + 1);
      text.clear();
      continue;
    }
    if (key == suite::keys::kBackspace) {
      if (!text.empty()) {
        text.pop_back();
        // With abc typed at column 10 the marker stands at 13; after the pop the new marker goes
        // to 12 and the blank wipes 13.
        console.writeAt(row, column + static_cast<int>(text.size()), "_ ");
      }
      continue;
    }
    if (text.size() < maxLength && !refused(key.code(), kind)) text += static_cast<char>(key.code());
  }
}

}  // namespace duat
