#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/items.h"
#include "suite/files/disk.h"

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

// The records of a log's bytes one at a time, as parseFlightLog takes them,
// for a reader that needs one record at a time (the report): a long log
// then costs its bytes only. The bytes must outlive the reader.
class FlightLogReader {
 public:
  explicit FlightLogReader(std::string_view bytes) : items_(bytes, ItemReader::End::commaOnly) {}
  // The next record; nothing after the last.
  std::optional<FlightRecord> next();

 private:
  ItemReader items_;
};
// How the log ends, as an append finds it: whole, a last record that has
// lost its final comma (its code whole and ended), or a cut-off record.
enum class LogTail { whole, missingFinalComma, cutOff };
LogTail logTailOf(std::string_view bytes);

// What a reader finds wrong with a log: the records whose code is not 15
// characters, and a cut-off record at the end (not among the records).
struct LogDamage {
  int damagedRecords = 0;
  int firstDamaged = 0;  // the number (from 1) of the first damaged record
  bool cutOffEnd = false;
  bool any() const { return damagedRecords > 0 || cutOffEnd; }
};
LogDamage logDamageOf(std::string_view bytes);

// The bytes one record appends: the code, a comma, the remarks, a comma.
std::string flightRecordBytes(const FlightRecord& record);

// Appends one record to the log at path (created when missing). On failure
// the log is as it was before.
suite::DiskStatus appendFlightRecord(suite::Disk& disk, std::string_view path, const FlightRecord& record);

}  // namespace logbook
