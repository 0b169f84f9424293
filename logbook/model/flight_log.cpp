#include "logbook/model/flight_log.h"

#include "logbook/model/items.h"

namespace logbook {

std::vector<FlightRecord> parseFlightLog(std::string_view bytes) {
  std::vector<FlightRecord> records;
  ItemReader items(bytes, ItemReader::End::commaOnly);
  for (;;) {
    const std::optional<std::string_view> code = items.next();
    const std::optional<std::string_view> remarks = items.next();
    if (!code || !remarks) return records;
    records.push_back({std::string(*code), std::string(*remarks)});
  }
}

std::string flightRecordBytes(const FlightRecord& record) {
  return record.flightCode + "," + record.remarks + ",";
}

suite::DiskStatus appendFlightRecord(suite::Disk& disk, std::string_view path, const FlightRecord& record) {
  return disk.appendFile(path, flightRecordBytes(record));
}

suite::DiskStatus readFlightLog(suite::Disk& disk, std::string_view path,
                                std::vector<FlightRecord>& records) {
  std::string bytes;
  const suite::DiskStatus status = disk.readFile(path, bytes);
  records = status.ok() ? parseFlightLog(bytes) : std::vector<FlightRecord>{};
  return status;
}

}  // namespace logbook
