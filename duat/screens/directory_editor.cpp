/*
 * Edits the five fields of the selected entry, driven by one table that holds each field's key,
 * screen row, member, width and input rule. The key loop finds the table row for a letter; the
 * edit asks through editField until the answer is accepted, then writes it straight into the
 * context's entry and sets the changed flag. Esc in the loop leaves the screen, while Esc in a
 * field only clears or cancels that field.
 */
#include "duat/screens/directory_editor.h"

#include <array>
#include <string>

#include "duat/model/dial_settings.h"
#include "duat/screens/field_editor.h"
#include "duat/screens/title_bar.h"
#include "suite/text/ascii.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace duat {
namespace {

constexpr int kValueColumn = 35;

// One field of the entry and the rule of its edit.
struct EntryField {
  char key;
  int row;
  const char* label;
  // A pointer to member lets one drawing and one editing routine serve all the fields.
  std::string DirectoryEntry::*field;
  std::size_t width;
  FieldKind kind;
  bool upperCase;
  // The answers a field takes; empty: any answer, at the first try.
  std::array<std::string_view, 4> allowed;
};

// Only the telephone number takes commas. Parity names three answers, so its fourth slot stays
// empty.
const std::array<EntryField, 5> kFields = {{
    {'N', 8, "Name............:", &DirectoryEntry::name, kNameWidth, FieldKind::commaFreeText, false, {}},
    {'T', 9, "Telephone Number:", &DirectoryEntry::telephone, kTelephoneWidth, FieldKind::freeText, true, {}},
    {'P',
     10,
     "Parity..........:",
     &DirectoryEntry::parity,
     1,
     FieldKind::commaFreeText,
     true,
     {"O", "N", "E"}},
    {'D',
     11,
     "Data Bits.......:",
     &DirectoryEntry::dataBits,
     1,
     FieldKind::commaFreeText,
     true,
     {"5", "6", "7", "8"}},
    {'S', 12, "Stop Bits.......:", &DirectoryEntry::stopBits, 1, FieldKind::commaFreeText, true, {"1", "2"}},
}};

// An empty first slot means there is no list. Within a list the empty slots are skipped; without
// that, Enter alone would match parity's unused fourth slot and store an empty parity.
bool accepted(const EntryField& field, const std::string& answer) {
  if (answer == kCancelled || field.allowed[0].empty()) return true;
  for (std::string_view value : field.allowed) {
    if (!value.empty() && answer == value) return true;
  }
  return false;
}

void drawEditor(DuatContext& context) {
  suite::Console& console = context.platform.console;
  clearForScreen(context);
  showTitleBar(context.platform, 1, "C H A N G E   D I A L I N G   D I R E C T O R Y");
  showTitleBar(context.platform, 25, "Make Selection");
  suite::useNormalColors(context.platform);
  for (const EntryField& field : kFields) console.writeAt(field.row, 17, field.label);
  suite::useValueColors(context.platform);
  for (const EntryField& field : kFields)
    console.writeAt(field.row, kValueColumn, context.selected().*field.field);
}

void editEntryField(DuatContext& context, const EntryField& field) {
  suite::Console& console = context.platform.console;
  showTitleBar(context.platform, 25, "Make Entry");
  suite::useValueColors(context.platform);
  std::string answer;
  do {
    // Each try starts from a blank field with the cursor at its start, because editField takes its
    // position from the cursor.
    console.blankAt(field.row, kValueColumn, static_cast<int>(field.width));
    console.locate(field.row, kValueColumn);
    answer = editField(context.platform, field.kind, field.width);
    // Upper case comes before the check, so a typed e is accepted as E; the cancel text has no
    // letters and passes unchanged.
    if (field.upperCase) answer = suite::upperAscii(answer);
  } while (!accepted(field, answer));
  std::string& value = context.selected().*field.field;
  if (answer != kCancelled) {
    value = fitted(answer, field.width);
    context.directoryChanged = true;
  }
  // The stored value is drawn again in both cases, which brings the old one back after a cancel.
  console.blankAt(field.row, kValueColumn, static_cast<int>(field.width));
  console.writeAt(field.row, kValueColumn, value);
  showTitleBar(context.platform, 25, "Make Selection");
}

}  // namespace

Screen editDirectoryEntry(DuatContext& context) {
  drawEditor(context);
  for (;;) {
    const suite::Key key = suite::waitKey(context.platform);
    if (key == suite::keys::kEsc) return Screen::dial;
    const EntryField* chosen = nullptr;
    for (const EntryField& field : kFields) {
      if (key.isLetter(field.key)) chosen = &field;
    }
    if (chosen != nullptr) {
      editEntryField(context, *chosen);
    } else {
      suite::beep(context.platform);
    }
  }
}

}  // namespace duat
