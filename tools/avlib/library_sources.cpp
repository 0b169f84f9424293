/*
 * Turns the bytes of one CSV file into library entries, with a refusal for each row that does not
 * fit. A row passes two stages: its fields are converted to code page 437 in place, then a
 * RowReader hands them out by column name while the entry and its detail record are filled. The
 * reader is asked for a problem once, after the whole row, so the entry builders run to their end
 * on a bad row too and their result is dropped there.
 */
#include "tools/avlib/library_sources.h"

#include "libexport/model/detail_records.h"
#include "tools/avlib/row_reader.h"

namespace avlib {
namespace {

using libexport::LibraryKind;

// The same list goes to readCsvTable and to the RowReader, so a name changed here must change in
// airportEntry as well; the list below is tied to vorEntry in the same way.
const std::vector<std::string_view> kAirportColumns = {
    "name",  "city",      "state",  "latitude", "longitude", "elevation", "variation", "atis",
    "tower", "localizer", "runway", "ifr",      "ils",       "lights",    "paved",     "ident"};
const std::vector<std::string_view> kVorColumns = {
    "ident", "city", "state", "latitude", "longitude", "frequency", "variation", "dme", "elevation", "name"};

constexpr int kLatitudeLimit = 90;
constexpr int kLongitudeLimit = 180;
// From -150 to 105 there are 256 values, as many as one byte can tell apart.
constexpr int kLowestVariation = -150;
constexpr int kHighestVariation = 105;

std::uint8_t variationByte(RowReader& reader) {
  return libexport::variationByteOf(reader.whole("variation", kLowestVariation, kHighestVariation))
      .value_or(150);
}

// The city, state and position, which airports and VORs share.
template <typename Record>
void readPlace(RowReader& reader, libexport::LibraryEntry& entry, Record& record) {
  record.city = reader.text("city", 0, 10);
  record.state = reader.text("state", 2, 2);
  entry.latitude = reader.degrees("latitude", kLatitudeLimit);
  entry.longitude = reader.degrees("longitude", kLongitudeLimit);
}

// Does not look at reader.problem() itself, so the caller must ask for it before using the entry.
libexport::LibraryEntry airportEntry(RowReader& reader) {
  libexport::LibraryEntry entry;
  entry.name = reader.text("name", 1, 12);
  libexport::AirportRecord airport;
  readPlace(reader, entry, airport);
  // The limits are those of the 16-bit field, so the cast cannot change an accepted number.
  airport.elevation = static_cast<std::int16_t>(reader.whole("elevation", INT16_MIN, INT16_MAX));
  airport.variationByte = variationByte(reader);
  airport.atisFrequency = reader.frequency("atis");
  airport.towerFrequency = reader.frequency("tower");
  airport.localizerFrequency = reader.frequency("localizer");
  airport.runway = static_cast<std::int16_t>(reader.whole("runway", 0, INT16_MAX));
  libexport::FacilityFlags flags;
  flags.ifrApproach = reader.flag("ifr");
  flags.ils = reader.flag("ils");
  flags.lights = reader.flag("lights");
  flags.paved = reader.flag("paved");
  airport.facilityByte = libexport::facilityByteOf(flags);
  entry.detail = libexport::airportRecordBytes(airport);
  return entry;
}

// A VOR goes by its ident of one to three characters.
libexport::LibraryEntry vorEntry(RowReader& reader) {
  libexport::LibraryEntry entry;
  entry.name = reader.text("ident", 1, 3);
  libexport::VorRecord vor;
  readPlace(reader, entry, vor);
  vor.frequency = reader.frequency("frequency");
  vor.variationByte = variationByte(reader);
  vor.dme = reader.dme("dme");
  vor.elevation = static_cast<std::int16_t>(reader.whole("elevation", INT16_MIN, INT16_MAX));
  entry.detail = libexport::vorRecordBytes(vor);
  return entry;
}

// The row's fields as code page 437 bytes, or why one cannot be.
std::optional<std::string> toCp437(CsvRow& row) {
  // Stops at the first field that cannot be converted; earlier fields stay converted, which does
  // not matter because the caller drops the row.
  for (std::string& field : row.fields) {
    std::string reason;
    std::optional<std::string> bytes = cp437Field(field, reason);
    if (!bytes) return reason;
    field = std::move(*bytes);
  }
  return std::nullopt;
}

}  // namespace

const std::array<LibrarySource, 3>& librarySources() {
  static const std::array<LibrarySource, 3> kSources = {{
      {"airports.csv", LibraryKind::airportLibrary, "airports", "for example the states you fly in"},
      {"users.csv", LibraryKind::userLibrary, "user airports", "for example the states you fly in"},
      {"vors.csv", LibraryKind::vorLibrary, "VORs", "for example some states, or VORTACs only"},
  }};
  return kSources;
}

LibraryRows readLibraryRows(const LibrarySource& source, std::string_view bytes) {
  // The user airports share the columns and the entry builder of the airports.
  const bool airports = source.kind != LibraryKind::vorLibrary;
  const std::vector<std::string_view>& columns = airports ? kAirportColumns : kVorColumns;
  CsvTable table = readCsvTable(source.csvFile, bytes, columns);
  LibraryRows rows{{}, std::move(table.refusals)};
  const int capacity = libexport::layoutOf(source.kind).capacity;
  for (CsvRow& row : table.rows) {
    if (std::optional<std::string> problem = toCp437(row)) {
      rows.refusals.push_back({std::string(source.csvFile), row.line, *problem});
      continue;
    }
    RowReader reader(row, columns);
    libexport::LibraryEntry entry = airports ? airportEntry(reader) : vorEntry(reader);
    if (reader.problem()) {
      rows.refusals.push_back({std::string(source.csvFile), row.line, *reader.problem()});
    } else {
      rows.entries.push_back(std::move(entry));
    }
  }
  // Counts the rows of the table, refused ones included. Rows are numbered from 0, so with a
  // capacity of 100 the row at index 100 is the 101st, the first one too many.
  if (table.rows.size() > static_cast<std::size_t>(capacity)) {
    rows.refusals.push_back({std::string(source.csvFile), table.rows[static_cast<std::size_t>(capacity)].line,
                             std::to_string(table.rows.size()) + " " + std::string(source.entries) +
                                 " are more than the library holds (" + std::to_string(capacity) +
                                 "); narrow the input, " + std::string(source.narrower)});
  }
  return rows;
}

}  // namespace avlib
