#pragma once

#include <optional>
#include <string>

#include "suite/program/platform.h"

namespace logbook {

// The date entry at the position: the "  -  -  " template filled digit by
// digit, each digit refused (beep) when it cannot make a valid month or day,
// then "Is your entry correct (Y/N)?" two rows below, 20 columns to the left.
// Backspace steps back over a separator; Esc at the first digit cancels and
// blanks the field, at any later digit it starts over; N at the question
// starts over. Returns the confirmed MM-DD-YY text, or nothing when cancelled.
// Every key goes through waitKey, so the program-wide key applies.
std::optional<std::string> enterDate(suite::Platform& platform, int dateRow, int dateColumn);

}  // namespace logbook
