#include "logbook/model/dates.h"

#include <climits>
#include <cmath>

#include "suite/number_text.h"

namespace logbook {

DateParts dateParts(std::string_view dateText) {
  DateParts parts;
  parts.month = suite::valueOf(dateText);
  if (dateText.size() > 3) parts.day = suite::valueOf(dateText.substr(3, 2));
  parts.year = suite::valueOf(dateText.size() > 2 ? dateText.substr(dateText.size() - 2) : dateText);
  return parts;
}

int dayNumber(std::string_view dateText) {
  const DateParts parts = dateParts(dateText);
  const double number = 30.0 * parts.month - 30.0 + parts.day + 365.0 * parts.year;
  if (!(number > INT_MIN)) return INT_MIN;
  if (!(number < INT_MAX)) return INT_MAX;
  return static_cast<int>(std::floor(number));
}

std::string twoDigits(int value) {
  if (value >= 0 && value <= 9) return "0" + std::to_string(value);
  const std::string digits = std::to_string(value);
  return digits.substr(digits.size() - 2);
}

bool acceptableDateDigit(int position, int digit, const std::array<int, kDateDigits>& typed) {
  if (digit < 0 || digit > 9) return false;
  const int monthTens = typed[0];
  const int month = 10 * typed[0] + typed[1];
  const int dayTens = typed[2];
  switch (position) {
    case 0: return digit <= 1;
    case 1: return monthTens == 0 ? digit >= 1 : digit <= 2;
    case 2: return digit <= 2 || (digit == 3 && month != 2);
    case 3:
      if (dayTens == 0) return digit >= 1;
      if (dayTens < 3) return true;
      return digit == 0 || (digit == 1 && month != 4 && month != 6 && month != 9 && month != 11);
    default: return true;
  }
}

}  // namespace logbook
