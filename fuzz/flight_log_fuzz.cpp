/*
 * Runs the flight log's readers over arbitrary bytes, then writes the parsed records out and
 * parses them again. The damage report has to agree with the number of records parsed, and the
 * second parse with the first; a broken property aborts the run.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/expect.h"
#include "logbook/model/flight_log.h"

// The flight log "pllog.dat": its records, its tail and its damage; the
// records written back parse to the same records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<logbook::FlightRecord> records = logbook::parseFlightLog(bytes);
  // The result is not needed: the call only has to get through any bytes.
  logbook::logTailOf(bytes);
  const logbook::LogDamage damage = logbook::logDamageOf(bytes);
  fuzz::expect(damage.damagedRecords <= static_cast<int>(records.size()), "damaged records are records");
  // Damaged records are numbered from 1, and the number is checked only when there is damage to
  // point at.
  fuzz::expect(damage.damagedRecords == 0 ||
                   (damage.firstDamaged >= 1 && damage.firstDamaged <= static_cast<int>(records.size())),
               "the first damaged record is one of the records");

  std::string written;
  for (const logbook::FlightRecord& record : records) written += logbook::flightRecordBytes(record);
  const std::vector<logbook::FlightRecord> again = logbook::parseFlightLog(written);
  fuzz::expect(again.size() == records.size(), "written records parse to as many records");
  for (std::size_t k = 0; k < records.size() && k < again.size(); ++k) {
    fuzz::expect(again[k].flightCode == records[k].flightCode && again[k].remarks == records[k].remarks,
                 "a written record parses to the same record");
  }
  // This holds even when the input itself broke off inside a record, since the bytes checked here
  // are newly written.
  fuzz::expect(logbook::logTailOf(written) == logbook::LogTail::whole, "written records end whole");
  return 0;
}
