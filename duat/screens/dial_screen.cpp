/*
 * Draws the home screen in full on each call and then turns keys into work: arrows move the
 * highlighted selection, letters edit a setting in place or name another screen, and Enter
 * prepares a dial request. The selection, the settings, the request and the changed flag live in
 * the context, where the next screen finds them. The key loop ends only by returning a Screen.
 */
#include "duat/screens/dial_screen.h"

#include <string>

#include "duat/model/dialing.h"
#include "duat/screens/title_bar.h"
#include "suite/ui/bars.h"
#include "suite/ui/key_wait.h"

namespace duat {
namespace {

// Entry 1 stands on this row and the others follow downwards, so entry 3 is on row 12.
constexpr int kFirstEntryRow = 10;
constexpr int kEntryColumn = 40;

// The two control codes show as the up and down arrows in the PC character set, so they are given
// as single characters in front of the plain text.
std::string keyLine() {
  return std::string{'\x18', ' ', '\x19', ' '} + "   B S T D   Escape" +
         "   Enter(dial)   Print   Change   Help";
}

void drawSettings(DuatContext& context) {
  suite::Console& console = context.platform.console;
  suite::useNormalColors(context.platform);
  console.writeAt(3, 2, "Press 'B' then enter 300, 1200 or 2400");
  console.writeAt(3, 42, "Baud rate......:");
  console.writeAt(4, 2, "Press 'S' then enter 1, 2, 3 or 4");
  console.writeAt(4, 42, "Serial port....:");
  console.writeAt(5, 2, "Press 'T' then enter T or P");
  console.writeAt(5, 42, "Type of dialing:");
  console.writeAt(6, 2, "Press 'D' then enter pre-number");
  console.writeAt(6, 42, "Dialing codes..:");
  suite::useValueColors(context.platform);
  console.writeAt(3, 59, context.dialSettings.baudRate);
  console.writeAt(4, 59, context.dialSettings.serialPort);
  console.writeAt(5, 59, context.dialSettings.dialingType == "T" ? "TONE" : "PULSE");
  console.writeAt(6, 59, context.dialSettings.dialingCode);
}

void drawGuide(DuatContext& context) {
  suite::Console& console = context.platform.console;
  suite::useNormalColors(context.platform);
  const std::pair<int, const char*> lines[] = {
      {10, "Select the service by pressing"},
      {11, "the up and down arrow keys."},
      {13, "Dial that service by pressing"},
      {14, "the [Enter] key."},
      {16, "Change the dialing directory"},
      {17, "for that service by pressing"},
      {18, "the 'C' key."},
      {20, "Press the 'P' key to print the"},
      {21, "last DUAT report received."},
  };
  for (const auto& [row, text] : lines) console.writeAt(row, 2, text);
}

// The name of an entry in value colours, or highlighted when it is the selection.
void drawEntry(DuatContext& context, int entry, bool highlighted) {
  suite::Console& console = context.platform.console;
  const int row = entry + kFirstEntryRow - 1;
  suite::useValueColors(context.platform);
  // The whole name field is blanked first, so a shorter name leaves nothing of an earlier one
  // behind.
  console.blankAt(row, kEntryColumn, static_cast<int>(kNameWidth));
  if (highlighted) suite::useBarColors(context.platform);
  console.writeAt(row, kEntryColumn, entryOf(context.dialingDirectory, entry).name);
  suite::useValueColors(context.platform);
}

void drawDialScreen(DuatContext& context) {
  clearForScreen(context);
  showTitleBar(context.platform, 1, "D U A T   C O M M U N I C A T I O N");
  showTitleBar(context.platform, 25, keyLine());
  drawSettings(context);
  for (int entry = 1; entry <= kEntries; ++entry) drawEntry(context, entry, false);
  // The selection is brought into range before the highlighting below uses it as an entry number.
  context.selectedEntry = validSelection(context.selectedEntry);
  drawGuide(context);
  drawEntry(context, context.selectedEntry, true);
}

// The old entry is redrawn plain while its number is still known, then the number steps and wraps:
// up from 1 gives 0 and so kEntries, down from kEntries gives 1. The wrap expects a step of 1 or
// -1. A move sets the changed flag just as an edit does.
void moveSelection(DuatContext& context, int step) {
  drawEntry(context, context.selectedEntry, false);
  context.selectedEntry += step;
  if (context.selectedEntry < 1) context.selectedEntry = kEntries;
  if (context.selectedEntry > kEntries) context.selectedEntry = 1;
  drawEntry(context, context.selectedEntry, true);
  context.directoryChanged = true;
}

// Enter: a connection to start, or nothing (a beep) for an entry that
// cannot be dialed.
bool decideDial(DuatContext& context) {
  if (isManualEntry(context.selectedEntry)) {
    // A manual entry gets a default request, with nothing taken from the settings or the entry,
    // and skips the repair and the dialable check.
    context.dialRequest = DialRequest{};
    return true;
  }
  DirectoryEntry& entry = context.selected();
  // The repair comes before the check, and a repaired entry is marked as changed even if it then
  // proves not dialable.
  if (repairLineParameters(entry)) context.directoryChanged = true;
  if (!isDialable(entry)) {
    suite::beep(context.platform);
    return false;
  }
  context.dialRequest = DialRequest{DialMode::dialing, dialPrefix(context.dialSettings), dialNumber(entry)};
  return true;
}

}  // namespace

Screen showDialScreen(DuatContext& context) {
  drawDialScreen(context);
  for (;;) {
    const suite::Key key = suite::waitKey(context.platform);
    if (key == suite::keys::kEsc) return Screen::leave;
    if (key == suite::keys::kUp) {
      moveSelection(context, -1);
    } else if (key == suite::keys::kDown) {
      moveSelection(context, 1);
    } else if (key.isLetter('C')) {
      if (!isManualEntry(context.selectedEntry)) return Screen::editDirectory;
      suite::beep(context.platform);
    } else if (key.isLetter('P')) {
      return Screen::printReport;
    } else if (key == suite::keys::kEnter) {
      if (decideDial(context)) return Screen::connection;
    } else if (key.isLetter('H')) {
      return Screen::help;
    } else if (key.isLetter('B')) {
      // The setting edits redraw their own value, so the loop goes on without drawing the screen
      // again.
      editBaudRate(context);
    } else if (key.isLetter('S')) {
      editSerialPort(context);
    } else if (key.isLetter('T')) {
      editDialingType(context);
    } else if (key.isLetter('D')) {
      editDialingCode(context);
    } else {
      suite::beep(context.platform);
    }
  }
}

}  // namespace duat
