#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace libexport {

// The eleven fields of the selection screen, numbered 1 to 11.
namespace field {
constexpr int kAirportChoice = 1;
constexpr int kUserChoice = 2;
constexpr int kVorChoice = 3;
constexpr int kPrinterChoice = 4;
constexpr int kDiskChoice = 5;
constexpr int kDisplayChoice = 6;
constexpr int kStateLimit = 7;
constexpr int kLowerLatitude = 8;
constexpr int kUpperLatitude = 9;
constexpr int kLowerLongitude = 10;
constexpr int kUpperLongitude = 11;
constexpr int kCount = kUpperLongitude;
}  // namespace field

// Where a field's value stands and which field becomes current on each
// movement key.
struct FieldLayout {
  int row;
  int column;
  int rightField;
  int leftField;
  int upField;
  int downField;
  int enterField;
};
const FieldLayout& fieldLayout(int fieldNumber);

bool isLibraryChoice(int fieldNumber);  // fields 1 to 3
bool isOutputChoice(int fieldNumber);   // fields 4 to 6
bool isChoiceField(int fieldNumber);    // fields 1 to 6
bool isNumericLimit(int fieldNumber);   // fields 8 to 11
// The places a value takes on the screen: 3, and 4 for the numeric limits.
int displayWidth(int fieldNumber);
// The largest value a numeric limit takes: 90 for latitudes, 180 for longitudes.
int largestValue(int fieldNumber);

inline constexpr std::string_view kYes = "YES";
inline constexpr std::string_view kNo = "NO";

// The values of the form, kept for the whole run.
struct SelectionForm {
  std::array<std::string, field::kCount> values;
  std::string& value(int fieldNumber) { return values[static_cast<std::size_t>(fieldNumber - 1)]; }
  const std::string& value(int fieldNumber) const {
    return values[static_cast<std::size_t>(fieldNumber - 1)];
  }
  bool chosen(int fieldNumber) const { return value(fieldNumber) == kYes; }
};

// The airport library and the printer chosen, no limits.
SelectionForm defaultSelectionForm();

// Whether the key may be added to a pending entry of a limit field: letters
// A to Z for the state, two at most; digits for the numbers, no more than
// the field shows and no value above its largest, with a "-" first.
bool acceptsLimitKey(int fieldNumber, std::string_view pending, char key);

// Whether the state is one of the 49 abbreviations taken without a question
// (the contiguous states and DC).
bool isStateInTable(std::string_view state);

// Why an export request is refused, in the order the checks run.
enum class ExportRefusal { noLibrary, noUserWaypoints, noOutput, latitudeLimits, longitudeLimits };
std::optional<ExportRefusal> refusalOf(const SelectionForm& form, bool userLibraryMissing);
std::string_view refusalMessage(ExportRefusal refusal);

}  // namespace libexport
