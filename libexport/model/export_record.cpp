/*
 * Turns one library record into numbered texts, and those texts into a comma-separated line and
 * back. The numbering is fixed by the order in which airportTexts and vorTexts list their values;
 * the line order tables refer to these numbers, and both directions go through the same table.
 * Adding or moving a text therefore means changing the list, the table and the text count
 * together.
 */
#include "libexport/model/export_record.h"

#include <algorithm>
#include <span>

#include "libexport/model/byte_fields.h"
#include "libexport/model/export_texts.h"
#include "suite/text/ascii.h"

namespace libexport {
namespace {

// The text numbers in the order of an export line.
constexpr int kAirportLineOrder[] = {2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// VOR texts are written in their own order, whereas an airport line begins with texts 2 and 3, the
// city and state, and has the name third.
constexpr int kVorLineOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

std::vector<std::string> airportTexts(const LibraryIndex& index, const AirportRecord& airport, int k) {
  // Names count from 0 but position rows from 1, so record k has name k - 1 and row k.
  const std::string& name = index.names[static_cast<std::size_t>(k - 1)];
  const FacilityFlags flags = facilityFlagsOf(airport.facilityByte);
  const auto row = static_cast<std::size_t>(k);
  // A user airport's name keeps its trailing blanks; names from the other airport library lose
  // them.
  return {index.kind == LibraryKind::userLibrary ? name : std::string(suite::withoutTrailingBlanks(name)),
          std::string(suite::withoutTrailingBlanks(airport.city)),
          airport.state,
          formatCoordinate(index.positions.latitude[row]),
          formatCoordinate(index.positions.longitude[row]),
          std::to_string(airport.elevation),
          std::to_string(variationOfByte(airport.variationByte)),
          formatFrequency(airport.atisFrequency),
          formatFrequency(airport.towerFrequency),
          formatFrequency(airport.localizerFrequency),
          std::to_string(airport.runway),
          flagText(flags.ifrApproach),
          flagText(flags.ils),
          flagText(flags.lights),
          flagText(flags.paved)};
}

std::vector<std::string> vorTexts(const LibraryIndex& index, const VorRecord& vor, int k) {
  const auto row = static_cast<std::size_t>(k);
  return {index.names[static_cast<std::size_t>(k - 1)],
          vor.city,
          vor.state,
          formatCoordinate(index.positions.latitude[row]),
          formatCoordinate(index.positions.longitude[row]),
          formatFrequency(vor.frequency),
          std::to_string(variationOfByte(vor.variationByte)),
          dmeText(vor.dme),
          std::to_string(vor.elevation)};
}

std::span<const int> lineOrder(LibraryKind kind) {
  if (isAirportKind(kind)) return kAirportLineOrder;
  return kVorLineOrder;
}

}  // namespace

bool isAirportKind(LibraryKind kind) { return kind != LibraryKind::vorLibrary; }

int textCount(LibraryKind kind) { return isAirportKind(kind) ? airport_text::kCount : vor_text::kCount; }

ExportEntry readExportRecord(const LibraryIndex& index, const DetailFile& details, int k) {
  ExportEntry entry;
  entry.record.kind = index.kind;
  const auto row = static_cast<std::size_t>(k);
  // The position is kept as numbers here as well, because the texts hold it only in formatted
  // form.
  entry.recordLatitude = index.positions.latitude[row];
  entry.recordLongitude = index.positions.longitude[row];
  if (isAirportKind(index.kind)) {
    const AirportRecord airport = airportRecordFrom(details.record(k));
    entry.record.texts = airportTexts(index, airport, k);
    entry.state = airport.state;
  } else {
    const VorRecord vor = vorRecordFrom(details.record(k));
    entry.record.texts = vorTexts(index, vor, k);
    entry.state = vor.state;
  }
  return entry;
}

std::string exportLine(const ExportRecord& record) {
  std::string line;
  bool first = true;
  for (const int number : lineOrder(record.kind)) {
    if (!first) line += ',';
    first = false;
    // A line end inside a text becomes a blank, so that one record stays one line.
    for (const char c : record.text(number)) line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

ExportRecord readExportLine(LibraryKind kind, std::string_view line) {
  // Every text starts out empty, so a line with too few fields leaves the rest empty. The count
  // must cover the highest number in the order table, as the numbers are used as indexes below.
  ExportRecord record{kind, std::vector<std::string>(static_cast<std::size_t>(textCount(kind)))};
  std::size_t start = 0;
  for (const int number : lineOrder(kind)) {
    // The start passes the line's length only after the last field. After "a," it equals the
    // length, 2, so the empty field behind the comma is still read.
    if (start > line.size()) break;
    std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view field = line.substr(start, end - start);
    // In a field of blanks alone nothing is found, and the minimum then removes the whole field.
    // Trailing blanks stay.
    field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
    record.texts[static_cast<std::size_t>(number - 1)] = std::string(field);
    start = end + 1;
  }
  return record;
}

}  // namespace libexport
