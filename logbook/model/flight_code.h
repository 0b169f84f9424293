#pragma once

#include <string>
#include <string_view>

namespace logbook {

// The 2-character packed date of a flight record: month 1-12, day 1-31,
// year 0-99. The codes never hold NUL, LF, CR, EOF mark, '"' or ','.
std::string encodeFlightDate(int month, int day, int year);

struct FlightDate {
  int month = 0;
  int day = 0;
  int year = 0;
  std::string text;  // MM-DD-YY
};
// The inverse of encodeFlightDate for any two bytes.
FlightDate decodeFlightDate(std::string_view code);

// The largest figure one packed field holds.
constexpr float kMaxPackedHours = 6249.9F;
// The 2-character packed figure: whole tenths (digits after the first decimal
// dropped), 0 to 6249.9 hours.
std::string encodeTenths(float hours);
// Whole tenths of a packed figure; 0 when the field is not two characters.
int decodeTenths(std::string_view field);

}  // namespace logbook
