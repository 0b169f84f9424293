#pragma once

#include "suite/base/clock.h"

namespace suite::host {

// The system clock in local time.
class SystemClock : public Clock {
 public:
  CalendarTime now() override;
};

}  // namespace suite::host
