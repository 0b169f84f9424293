#pragma once

#include <string>
#include <string_view>

#include "logbook/model/flight_hours.h"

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
// The inverse of encodeFlightDate for any two bytes (a missing byte counts 0).
FlightDate decodeFlightDate(std::string_view code);

// The largest figure one packed field holds.
constexpr float kMaxPackedHours = 6249.9F;
// Whether a figure fits a packed field once cut to whole tenths.
bool fitsPackedField(float hours);
// The 2-character packed figure: whole tenths (digits after the first decimal
// dropped), 0 to 6249.9 hours; a figure outside that range is packed as the
// nearest end of it, so callers refuse such figures first.
std::string encodeTenths(float hours);
// Whole tenths of a packed figure; 0 when the field is not two characters.
int decodeTenths(std::string_view field);

// The 15-character code of a flight: the packed date of dateText (a confirmed
// DateText), the aircraft (index 1-30, as the character index + 50), then the
// packed SEL, MEL, OTHER, DAY, VFR and PIC figures.
std::string flightCode(std::string_view dateText, int aircraftIndex, const FlightHours& flight);

}  // namespace logbook
