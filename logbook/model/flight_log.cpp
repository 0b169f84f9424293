/*
 * Reads the flight log as pairs of comma-ended items, judges its condition and writes new records.
 * FlightLogReader yields the pairs only, while forEachRecord also passes on how each item ended,
 * from which logTailOf and logDamageOf draw their verdicts. Since only a comma ends an item here,
 * an unended item can only be the last one.
 */
#include "logbook/model/flight_log.h"

#include "logbook/model/items.h"

namespace logbook {

std::optional<FlightRecord> FlightLogReader::next() {
  const std::optional<std::string_view> code = items_.next();
  const std::optional<std::string_view> remarks = items_.next();
  if (!code || !remarks) return std::nullopt;
  return FlightRecord{std::string(*code), std::string(*remarks)};
}

std::vector<FlightRecord> parseFlightLog(std::string_view bytes) {
  std::vector<FlightRecord> records;
  FlightLogReader reader(bytes);
  while (std::optional<FlightRecord> record = reader.next()) records.push_back(std::move(*record));
  return records;
}

namespace {

constexpr std::size_t kFlightCodeLength = 15;

// The items of a log two by two, with how each of them ended.
template <typename Visit>
void forEachRecord(std::string_view bytes, Visit visit) {
  ItemReader items(bytes, ItemReader::End::commaOnly);
  while (const std::optional<std::string_view> code = items.next()) {
    // The ending is saved before the remarks are read, because that read overwrites lastEnding.
    const bool codeEnded = items.lastEnding() == ItemReader::Ending::comma;
    const std::optional<std::string_view> remarks = codeEnded ? items.next() : std::nullopt;
    // When no remarks are found, lastEnding still describes the code, so remarks must be tested
    // first.
    const bool remarksEnded = remarks && items.lastEnding() == ItemReader::Ending::comma;
    visit(*code, codeEnded, remarks, remarksEnded);
  }
}

}  // namespace

LogTail logTailOf(std::string_view bytes) {
  LogTail tail = LogTail::whole;
  forEachRecord(bytes, [&](std::string_view code, bool codeEnded,
                           const std::optional<std::string_view>& remarks, bool remarksEnded) {
    if (remarksEnded) {
      // Each record overwrites the verdict, so the last one decides; an empty log stays whole.
      tail = LogTail::whole;
    } else if (codeEnded && remarks && code.size() == kFlightCodeLength) {
      tail = LogTail::missingFinalComma;
    } else {
      tail = LogTail::cutOff;
    }
  });
  return tail;
}

LogDamage logDamageOf(std::string_view bytes) {
  LogDamage damage;
  int number = 0;
  forEachRecord(bytes, [&](std::string_view code, bool codeEnded,
                           const std::optional<std::string_view>& remarks, bool /*remarksEnded*/) {
    if (!codeEnded || !remarks) {
      // A cut-off record is not counted. One that lacks only its final comma passes this test and
      // is counted like the others.
      damage.cutOffEnd = true;
      return;
    }
    ++number;
    if (code.size() == kFlightCodeLength) return;
    if (damage.damagedRecords++ == 0) damage.firstDamaged = number;
  });
  return damage;
}

std::string flightRecordBytes(const FlightRecord& record) {
  // Neither part may contain a comma: it would end the item early and shift the pairing of all
  // later items.
  return record.flightCode + "," + record.remarks + ",";
}

suite::DiskStatus appendFlightRecord(suite::Disk& disk, std::string_view path, const FlightRecord& record) {
  return disk.appendFile(path, flightRecordBytes(record));
}

}  // namespace logbook
