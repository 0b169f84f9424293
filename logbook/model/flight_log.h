#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace logbook {

// One logged flight as stored in "pllog.dat".
struct FlightRecord {
  std::string flightCode;  // 15 packed characters
  std::string remarks;     // up to 40 characters; "@" first marks business use
};

// The items of the log taken two by two: before each item blanks, CR and LF
// are skipped; an item keeps every byte up to its comma, tabs and trailing
// blanks included. A last record without both items is not a record.
std::vector<FlightRecord> parseFlightLog(std::string_view bytes);
// The bytes one record appends: the code, a comma, the remarks, a comma.
std::string flightRecordBytes(const FlightRecord& record);

}  // namespace logbook
