#pragma once

#include <string>
#include <string_view>

namespace logbook {

// The ordering key of a DateText (MM-DD-YY): 30 x month - 30 + day + 365 x year,
// every month 30 days and every year 365. Only the leading number (the month),
// characters 4 and 5 (the day) and the last two characters (the year) are
// read; an empty or non-numeric part counts 0, so "" gives -30.
int dayNumber(std::string_view dateText);

// "0" and the digit for 0 to 9, else the last two digits.
std::string twoDigits(int value);

}  // namespace logbook
