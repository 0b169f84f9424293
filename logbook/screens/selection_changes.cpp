// The print selection's criterion changes (C), members of PrintSelectionScreen in print_selection.h.
#include <array>
#include <string_view>

#include "logbook/screens/aircraft_list.h"
#include "logbook/screens/date_entry.h"
#include "logbook/screens/print_selection.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/field_input.h"

namespace logbook {
namespace {

// A key of 0 marks an unused entry, as in the lists with three choices.
struct Choice {
  char key;
  std::string_view label;
  std::string_view value;
};
using ChoiceList = std::array<Choice, 4>;

// The one-key choices of criteria 4 to 8 (a list of three leaves its last
// choice without a key).
constexpr std::array<ChoiceList, 5> kChoiceLists = {{
    {{{'S', "<S>EL", "SEL"},
      {'M', "<M>EL", "MEL"},
      {'O', "<O>ther", "OTHER"},
      {'A', "<A>ll (SEL, MEL, and OTHER)", "ALL"}}},
    {{{'D', "<D>ay", "DAY"}, {'N', "<N>ight", "NIGHT"}, {'A', "<A>ll (both day and night)", "ALL"}, {}}},
    {{{'V', "<V>FR", "VFR"}, {'I', "<I>FR", "IFR"}, {'A', "<A>ll (both VFR and IFR)", "ALL"}, {}}},
    {{{'P', "<P>IC", "PIC"}, {'D', "<D>ual", "DUAL"}, {'A', "<A>ll (both PIC and dual)", "ALL"}, {}}},
    {{{'B', "<B>usiness use", "BUSINESS"},
      {'P', "<P>leasure use", "PLEASURE"},
      {'A', "<A>ll (both business and pleasure)", "ALL"},
      {}}},
}};

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 10;

}  // namespace

PrintSelectionScreen::CriterionChange PrintSelectionScreen::changeSelectionDate() {
  suite::Platform& platform = context_.platform;
  suite::useNormalColors(platform);
  suite::clearKeyBar(platform);
  platform.console.writeAt(
      19, 20,
      context_.selectionCursor == 1 ? "Enter date to start selection." : "Enter date to end selection.");
  const std::optional<std::string> date = enterDate(platform, 21, 40);
  // Without a date the old value stays, and the redraw removes the question with the cursor still
  // on the same criterion.
  if (!date) return CriterionChange::redraw;
  selectedValue() = *date;
  return CriterionChange::stored;
}

PrintSelectionScreen::CriterionChange PrintSelectionScreen::changeSelectionAircraft() {
  suite::Platform& platform = context_.platform;
  const std::array<std::string, 31>& aircraftList = context_.state.aircraftList;
  suite::Console& console = platform.console;
  // Rows 10 to 17 are those of the eight criteria, cleared to make room for the aircraft list.
  console.blankRows(10, 17, 1, 79);
  console.writeAt(8, 1, " 0 ALL");
  showAircraftList(platform, aircraftList, 9);
  for (;;) {
    suite::clearKeyBar(platform);
    console.writeAt(kPromptRow, kPromptColumn, "Enter index number of aircraft for this selection:");
    const suite::FieldResult number =
        suite::inputField(platform, kPromptRow, 61, suite::InputMode::wholeNumberInput);
    // Esc at this prompt ends the whole selection screen, whereas a cancelled date only redraws
    // it.
    if (number.fieldCancelled) return CriterionChange::leave;
    // Zero is the ALL line above the list and is settled before the number is tried as an aircraft
    // slot.
    if (number.fieldValue == 0.0F) {
      context_.printSelection[kAircraftName] = std::string(kAllFlights);
      break;
    }
    if (isAircraftSlot(number.fieldValue, aircraftList)) {
      // The number is used as an index only after isAircraftSlot has accepted it.
      context_.printSelection[kAircraftName] = aircraftList[static_cast<std::size_t>(number.fieldValue)];
      break;
    }
    suite::beep(platform);
    // Wipes the prompt and the refused number before the loop asks again.
    console.blankAt(kPromptRow, kPromptColumn, 69);
  }
  // Run does not move the cursor on a redraw, so the step to the next criterion is made here. It
  // goes from 3 to 4 and needs no wrapping.
  ++context_.selectionCursor;
  return CriterionChange::redraw;
}

PrintSelectionScreen::CriterionChange PrintSelectionScreen::changeSelectionChoice() {
  suite::Platform& platform = context_.platform;
  // The cursor counts from 1 and the lists start at kFlightType, so cursor 4 takes list 0 and
  // cursor 8 takes list 4.
  const ChoiceList& choices =
      kChoiceLists[static_cast<std::size_t>(context_.selectionCursor - 1 - kFlightType)];
  suite::useNormalColors(platform);
  suite::clearKeyBar(platform);
  suite::showBar(platform, 25, "MAKE SELECTION     Esc");
  int row = 19;
  std::string letters;
  for (const Choice& choice : choices) {
    // Unused entries get no row, and their zero key stays out of the accepted letters.
    if (choice.key == 0) continue;
    platform.console.writeAt(row++, 30, choice.label);
    letters += choice.key;
  }
  const char letter = suite::chooseLetter(platform, letters, suite::EscKey::answers, 0);
  // Zero is the answer for Esc. Returning here also keeps it from matching an unused entry below,
  // which would store an empty value.
  if (letter == 0) return CriterionChange::leave;
  for (const Choice& choice : choices) {
    if (choice.key == letter) selectedValue() = std::string(choice.value);
  }
  return CriterionChange::stored;
}

}  // namespace logbook
