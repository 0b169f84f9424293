/*
 * Holds the rules of the selection screen: where the fields stand, how the movement keys link
 * them, which keys a limit takes and when a form can be exported. The choice groups, the numeric
 * limits and the layout table rely on the field numbers running without gaps. A single key is
 * judged by acceptsLimitKey against the pending entry; relations between fields are left to
 * refusalOf, which looks at the whole form.
 */
#include "libexport/model/selection_form.h"

#include <algorithm>

#include "suite/text/number_text.h"

namespace libexport {
namespace {

// Row n - 1 belongs to field n, in the member order of FieldLayout. The enter links run through
// the fields in number order and from 11 back to 1, while the down links differ: from field 3,
// down goes to 7 and enter to 4.
constexpr std::array<FieldLayout, field::kCount> kFieldLayoutTable = {{
    {5, 29, 4, 4, 11, 2, 2},
    {6, 29, 5, 5, 1, 3, 3},
    {7, 29, 6, 6, 2, 7, 4},
    {5, 61, 1, 1, 11, 5, 5},
    {6, 61, 2, 2, 4, 6, 6},
    {7, 61, 3, 3, 5, 7, 7},
    {12, 61, 7, 7, 6, 8, 8},
    {13, 61, 8, 8, 7, 9, 9},
    {14, 61, 9, 9, 8, 10, 10},
    {15, 61, 10, 10, 9, 11, 11},
    {16, 61, 11, 11, 10, 1, 1},
}};

constexpr std::array<std::string_view, 49> kStateTable = {
    "AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "ID", "IL", "IN", "IA", "KS", "KY", "LA",
    "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH",
    "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};

constexpr std::size_t kStateLetters = 2;

bool allNo(const SelectionForm& form, int first) {
  return !form.chosen(first) && !form.chosen(first + 1) && !form.chosen(first + 2);
}

// A limit as the checks read it: an empty field is 0.
float limitValue(const SelectionForm& form, int fieldNumber) {
  return suite::valueOf(form.value(fieldNumber));
}

}  // namespace

// A number outside 1 to 11 is clamped, so 0 gives field 1 and 12 gives field 11 instead of reading
// past the table.
const FieldLayout& fieldLayout(int fieldNumber) {
  return kFieldLayoutTable[static_cast<std::size_t>(std::clamp(fieldNumber, 1, field::kCount) - 1)];
}

bool isLibraryChoice(int fieldNumber) {
  return fieldNumber >= field::kAirportChoice && fieldNumber <= field::kVorChoice;
}
bool isOutputChoice(int fieldNumber) {
  return fieldNumber >= field::kPrinterChoice && fieldNumber <= field::kDisplayChoice;
}
bool isChoiceField(int fieldNumber) { return isLibraryChoice(fieldNumber) || isOutputChoice(fieldNumber); }
bool isNumericLimit(int fieldNumber) {
  return fieldNumber >= field::kLowerLatitude && fieldNumber <= field::kUpperLongitude;
}

int displayWidth(int fieldNumber) { return isNumericLimit(fieldNumber) ? 4 : 3; }

int largestValue(int fieldNumber) { return fieldNumber <= field::kUpperLatitude ? 90 : 180; }

SelectionForm defaultSelectionForm() {
  SelectionForm form;
  for (int choice = field::kAirportChoice; choice <= field::kDisplayChoice; ++choice) {
    form.value(choice) = std::string(kNo);
  }
  form.value(field::kAirportChoice) = std::string(kYes);
  form.value(field::kPrinterChoice) = std::string(kYes);
  return form;
}

bool acceptsLimitKey(int fieldNumber, std::string_view pending, char key) {
  if (fieldNumber == field::kStateLimit) return key >= 'A' && key <= 'Z' && pending.size() < kStateLetters;
  if (!isNumericLimit(fieldNumber)) return false;
  if (pending.size() >= static_cast<std::size_t>(displayWidth(fieldNumber))) return false;
  if (key == '-') return pending.empty();
  if (key < '0' || key > '9') return false;
  // The value is tested with the new digit added: for a latitude, "9" takes a "0" to make 90 but
  // not a "1", since 91 is above 90.
  return suite::valueOf(std::string(pending) + key) <= static_cast<float>(largestValue(fieldNumber));
}

bool isStateInTable(std::string_view state) {
  return std::find(kStateTable.begin(), kStateTable.end(), state) != kStateTable.end();
}

std::optional<ExportRefusal> refusalOf(const SelectionForm& form, bool userLibraryMissing) {
  if (allNo(form, field::kAirportChoice)) return ExportRefusal::noLibrary;
  if (userLibraryMissing && form.chosen(field::kUserChoice)) return ExportRefusal::noUserWaypoints;
  if (allNo(form, field::kPrinterChoice)) return ExportRefusal::noOutput;
  // Equal limits pass. An empty limit counts as 0 here, so a lower latitude of 30 with an empty
  // upper one is refused.
  if (limitValue(form, field::kLowerLatitude) > limitValue(form, field::kUpperLatitude))
    return ExportRefusal::latitudeLimits;
  if (limitValue(form, field::kLowerLongitude) > limitValue(form, field::kUpperLongitude))
    return ExportRefusal::longitudeLimits;
  return std::nullopt;
}

std::string_view refusalMessage(ExportRefusal refusal) {
  switch (refusal) {
    case ExportRefusal::noLibrary: return "Sorry, you must select one library to eXport";
    case ExportRefusal::noUserWaypoints: return "Sorry, you have no user waypoints to eXport";
    case ExportRefusal::noOutput: return "Sorry, you must select one output method";
    case ExportRefusal::latitudeLimits: return "Sorry, latitude limits incorrect";
    // Leaves the switch for the return below it, so that every path returns a text.
    case ExportRefusal::longitudeLimits: break;
  }
  return "Sorry, longitude limits incorrect";
}

}  // namespace libexport
