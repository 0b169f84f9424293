#pragma once

#include <array>
#include <string>

#include "suite/program/platform.h"

namespace logbook {

// The suite's aircraft in three columns of ten from firstRow down: each slot's
// number in two places and the first 21 characters of its name.
void showAircraftList(suite::Platform& platform, const std::array<std::string, 31>& aircraftList,
                      int firstRow);

// A slot 1 to 30 that holds an aircraft (a name of two characters or more).
bool isAircraftSlot(float number, const std::array<std::string, 31>& aircraftList);

}  // namespace logbook
