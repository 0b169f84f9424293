/*
 * Turns the system time into local calendar fields; tm counts months from 0, so its 11 becomes 12.
 */
#include "suite/host/io/system_clock.h"

#include <ctime>

namespace suite::host {

CalendarTime SystemClock::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace suite::host
