#pragma once

#include <optional>
#include <string>

#include "suite/base/clock.h"

namespace menu {

// The setting that fixes the suite date, for tests and demonstrations: a
// date MM-DD-YY the menu keeps in the state file instead of today's.
constexpr const char* kFixedDateSetting = "AV_SUITE_DATE";

// What the setting asks for: no day when it is unset or empty (the suite
// keeps today's date), else the day it names, or a problem when it names
// none.
struct FixedDate {
  std::optional<suite::CalendarTime> day;
  std::string problem;
};

// The setting's value (null when unset) read as a date the logbook's date
// entry takes: MM-DD-YY, month 01 to 12, day 01 to 31 with no 30th or 31st
// of February and no 31st of April, June, September or November; its year
// in the hundred years the logbook reads it in.
FixedDate fixedSuiteDate(const char* setting);

}  // namespace menu
