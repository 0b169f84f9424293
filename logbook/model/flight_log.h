#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/disk.h"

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

// Appends one record to the log at path (created when missing). On failure
// the log is as it was before.
suite::DiskStatus appendFlightRecord(suite::Disk& disk, std::string_view path, const FlightRecord& record);
// Reads every record of the log at path into records (emptied first).
suite::DiskStatus readFlightLog(suite::Disk& disk, std::string_view path, std::vector<FlightRecord>& records);

}  // namespace logbook
