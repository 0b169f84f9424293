#pragma once

#include <cstdint>
#include <string>

namespace libexport {

// A frequency code as the export shows it: the frequency in MHz in the short
// decimal form without its sign blank, a "5" appended to channels ending in
// 25 and 75 kHz (1832 gives 118.325, 1390 gives 113.9, 1000 gives 110); the
// code for no frequency gives the empty text.
std::string formatFrequency(std::int16_t code);

// Decimal degrees as degrees, whole minutes and hundredths of a minute
// (39.7525 gives 39.45.15, -33.85 gives -33.51.00). Minutes that round to 60
// stay 60.00; minutes below 1 keep their place (35.001441 gives 35.00.09).
// Worked in single precision, as the libraries store positions.
std::string formatCoordinate(float degrees);

// A facility digit: 0 "UKN", 1 "YES", 2 "NO"; a digit outside 0 to 2 is no
// information either ("UKN").
std::string flagText(int digit);

// The DME letter of a VOR: Y or y "YES", N or n "NO", anything else "UNK".
std::string dmeText(char dme);

}  // namespace libexport
