#pragma once

namespace logbook {

// The ten hour columns of the logbook, always in this order (0-based here).
enum HourColumn { kSel, kMel, kOther, kDay, kNight, kVfr, kIfr, kPic, kDual, kTotal };
constexpr int kHourColumns = 10;
// The nine figures of a flight: the columns without TOTAL.
constexpr int kFlightFigures = 9;

}  // namespace logbook
