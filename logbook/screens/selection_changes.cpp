#include <array>
#include <string_view>

#include "logbook/logbook.h"
#include "logbook/screens/aircraft_list.h"
#include "suite/bars.h"

namespace logbook {
namespace {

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

Logbook::CriterionChange Logbook::changeSelectionDate() {
  suite::useNormalColors(platform_);
  suite::clearKeyBar(platform_);
  platform_.console.writeAt(
      19, 20, selectionCursor_ == 1 ? "Enter date to start selection." : "Enter date to end selection.");
  const std::optional<std::string> date = enterDate(21, 40);
  if (!date) {
    dateCancelled_ = false;
    return CriterionChange::redraw;
  }
  printSelection_[static_cast<std::size_t>(selectionCursor_ - 1)] = *date;
  return CriterionChange::stored;
}

Logbook::CriterionChange Logbook::changeSelectionAircraft() {
  suite::Console& console = platform_.console;
  console.blankRows(10, 17, 1, 79);
  console.writeAt(8, 1, " 0 ALL");
  showAircraftList(platform_, state_.aircraftList, 9);
  for (;;) {
    suite::clearKeyBar(platform_);
    console.writeAt(kPromptRow, kPromptColumn, "Enter index number of aircraft for this selection:");
    const FieldResult number = inputField(kPromptRow, 61, InputMode::wholeNumberInput);
    if (number.fieldCancelled) return CriterionChange::leave;
    if (number.fieldValue == 0.0F) {
      printSelection_[kAircraftName] = std::string(kAllFlights);
      break;
    }
    if (isAircraftSlot(number.fieldValue, state_.aircraftList)) {
      printSelection_[kAircraftName] = state_.aircraftList[static_cast<std::size_t>(number.fieldValue)];
      break;
    }
    suite::beep(platform_);
    console.blankAt(kPromptRow, kPromptColumn, 69);
  }
  ++selectionCursor_;
  return CriterionChange::redraw;
}

Logbook::CriterionChange Logbook::changeSelectionChoice() {
  const ChoiceList& choices = kChoiceLists[static_cast<std::size_t>(selectionCursor_ - 1 - kFlightType)];
  suite::useNormalColors(platform_);
  suite::clearKeyBar(platform_);
  suite::showBar(platform_, 25, "MAKE SELECTION     Esc");
  int row = 19;
  for (const Choice& choice : choices) {
    if (choice.key != 0) platform_.console.writeAt(row++, 30, choice.label);
  }
  for (;;) {
    const suite::Key key = readKey();
    if (key == suite::keys::kEsc) return CriterionChange::leave;
    for (const Choice& choice : choices) {
      if (choice.key != 0 && key.isLetter(choice.key)) {
        printSelection_[static_cast<std::size_t>(selectionCursor_ - 1)] = std::string(choice.value);
        return CriterionChange::stored;
      }
    }
    suite::beep(platform_);
  }
}

}  // namespace logbook
