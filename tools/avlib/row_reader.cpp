#include "tools/avlib/row_reader.h"

#include <charconv>
#include <cmath>

#include "libexport/model/detail_records.h"
#include "libexport/model/export_texts.h"

namespace avlib {
namespace {

// An empty text does not count as digits, which is what makes isDecimal turn away "5." and ".5".
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An optional "-", digits, and a point with digits after it when there is one.
bool isDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return allDigits(text);
  return allDigits(text.substr(0, point)) && allDigits(text.substr(point + 1));
}

}  // namespace

std::optional<long> kilohertzOf(std::string_view text) {
  const std::size_t point = text.find('.');
  // Without a point, substr gets npos as its length and takes the whole text.
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // At most four digits before the point keep the result below ten million, within a 32-bit long,
  // and ensure that stol cannot throw. A point needs digits after it, so "118." is nothing.
  if (!allDigits(whole) || whole.size() > 4 || (point != std::string_view::npos && !allDigits(decimals)) ||
      decimals.size() > 3) {
    return std::nullopt;
  }
  long kilohertz = std::stol(std::string(whole)) * 1000;
  // Whole-number arithmetic avoids rounding: 118.325 is 118000 + 300 + 20 + 5 = 118325, and 122.8
  // is 122000 + 800 = 122800.
  long scale = 100;
  for (char digit : decimals) {
    kilohertz += (digit - '0') * scale;
    scale /= 10;
  }
  return kilohertz;
}

// The position of the name in the column list is the index into the row, so the row needs a field
// for each column up to the one sought. An unlisted name reads as an empty field.
const std::string& RowReader::field(std::string_view column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i] == column) return row_.fields[i];
  }
  // Static because a reference to it is returned.
  static const std::string kNone;
  return kNone;
}

// Reading continues after a refusal, so problem() has to be asked before the values are used.
void RowReader::refuse(std::string reason) {
  if (!problem_) problem_ = std::move(reason);
}

// Lengths are counted in bytes. A value that does not fit is returned unchanged, so only the
// problem shows the misfit.
std::string RowReader::text(std::string_view column, std::size_t shortest, std::size_t longest) {
  const std::string& value = field(column);
  if (value.size() > longest) {
    refuse("the " + std::string(column) + " " + value + " has " + std::to_string(value.size()) +
           " characters; the library holds " + std::to_string(longest));
  } else if (value.size() < shortest) {
    refuse("the " + std::string(column) + " \"" + value + "\" needs " + std::to_string(shortest) +
           (shortest == 1 ? " character" : " characters"));
  }
  return value;
}

int RowReader::whole(std::string_view column, int lowest, int highest) {
  const std::string& value = field(column);
  // This comes before the range check: an empty field gives 0 even where lowest is above 0.
  if (value.empty()) return 0;
  int number = 0;
  const std::string_view digits = value[0] == '-' ? std::string_view(value).substr(1) : value;
  // Six digits fit an int, so the conversion below cannot fail and its result needs no test.
  // Longer numbers are refused here, even with leading zeros.
  if (!allDigits(digits) || digits.size() > 6) {
    refuse("the " + std::string(column) + " " + value + " is not a whole number");
    return 0;
  }
  std::from_chars(value.data(), value.data() + value.size(), number);
  if (number < lowest || number > highest) {
    refuse("the " + std::string(column) + " " + value + " is not between " + std::to_string(lowest) +
           " and " + std::to_string(highest));
    return 0;
  }
  return number;
}

float RowReader::degrees(std::string_view column, int limit) {
  const std::string& value = field(column);
  float number = 0.0F;
  // isDecimal comes first because from_chars alone would accept "1e2" or "inf", or stop halfway
  // through "39.8N" without an error. An empty field is refused too.
  if (!isDecimal(value) || value.size() > 16 ||
      std::from_chars(value.data(), value.data() + value.size(), number).ec != std::errc()) {
    refuse("the " + std::string(column) + " " + value + " is not a number of degrees");
    return 0.0F;
  }
  if (std::fabs(number) > static_cast<float>(limit)) {
    refuse("the " + std::string(column) + " " + value + " is not between -" + std::to_string(limit) +
           " and " + std::to_string(limit));
    return 0.0F;
  }
  return number;
}

std::int16_t RowReader::frequency(std::string_view column) {
  const std::string& value = field(column);
  if (value.empty()) return libexport::kNoFrequency;
  const std::optional<long> kilohertz = kilohertzOf(value);
  if (!kilohertz) {
    refuse("the " + std::string(column) + " frequency " + value + " is not MHz with at most three decimals");
    return libexport::kNoFrequency;
  }
  const std::optional<std::int16_t> code = libexport::frequencyCodeOfKilohertz(*kilohertz);
  if (!code) {
    refuse("the " + std::string(column) + " frequency " + value + " is out of range (100 to 427.675 MHz)");
    return libexport::kNoFrequency;
  }
  // The code is turned back into text and parsed again, because a code need not stand for the
  // exact kilohertz asked for. Any difference refuses the value, so a frequency is not altered
  // silently.
  const std::string shown = libexport::formatFrequency(*code);
  if (kilohertzOf(shown) != kilohertz) {
    refuse("the " + std::string(column) + " frequency " + value + " would be exported as " + shown);
    return libexport::kNoFrequency;
  }
  return *code;
}

int RowReader::flag(std::string_view column) {
  const std::string& value = field(column);
  // An empty field is refused here, unlike in whole, where it means 0.
  if (value != "0" && value != "1" && value != "2") {
    refuse("the " + std::string(column) + " flag " + value + " is not 0, 1 or 2");
    return 0;
  }
  return value[0] - '0';
}

char RowReader::dme(std::string_view column) {
  const std::string& value = field(column);
  if (value.empty()) return ' ';
  if (value.size() != 1 || std::string_view("YNyn").find(value[0]) == std::string_view::npos) {
    refuse("the dme " + value + " is not Y or N");
    return ' ';
  }
  // The letter keeps the case it was written in.
  return value[0];
}

}  // namespace avlib
