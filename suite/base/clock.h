#pragma once

namespace suite {

// A moment of the system clock, in local time.
struct CalendarTime {
  int year = 1989;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarTime now() = 0;
};

}  // namespace suite
