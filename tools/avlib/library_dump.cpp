/*
 * Turns the three binary navigation libraries on one disk into CSV tables and GPX waypoint files
 * on another. Each library's name, position and detail files are decoded into plain entries, and
 * the table and GPX writers then format these into strings in memory. The airport and user tables
 * share one set of counters, so an id in the runway or frequency table means one airport across
 * both. Nothing is written until all three libraries have been read without a refusal; the
 * finished texts then go out as one commit.
 */
#include "tools/avlib/library_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>

#include "libexport/model/detail_records.h"
#include "libexport/model/export_texts.h"
#include "libexport/model/name_file.h"
#include "libexport/model/position_file.h"
#include "suite/files/file_commit.h"
#include "suite/text/ascii.h"
#include "suite/text/cp437.h"
#include "suite/text/csv_fields.h"

namespace avlib {
namespace {

using libexport::LibraryKind;

// One place of a library. The detail record stays in its raw bytes, because which record type it
// decodes to depends on the library, and the writers know that.
struct Entry {
  std::string name;  // trailing blanks dropped
  float latitude;    // north positive
  float longitude;   // east positive
  std::string detail;
};

std::string trimmed(std::string_view text) { return std::string(suite::withoutTrailingBlanks(text)); }

// A text field as the published files quote it: always.
std::string quoted(std::string_view cp437) {
  // Names are held in code page 437 while the output is UTF-8, so the conversion comes before the
  // quoting.
  return suite::csvField(suite::utf8FromCp437(cp437), suite::CsvQuoting::always);
}

// The shortest decimal text that reads back as the same single.
std::string degreesText(float degrees) {
  // The shortest text of a single is far below 32 characters, so the error code of to_chars is not
  // looked at. to_chars adds no terminating zero, hence the string is built from the two ends.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, degrees).ptr;
  return {text, end};
}

// WKT puts x before y, so the longitude comes first: latitude 39.5 and longitude -104.75 give
// "POINT (-104.75 39.5)", quotes included.
std::string wkt(const Entry& entry) {
  return quoted("POINT (" + degreesText(entry.longitude) + " " + degreesText(entry.latitude) + ")");
}

// Callers pass text through quoted() beforehand and leave numbers and unknown values bare.
std::string line(const std::vector<std::string>& fields) { return suite::csvLine(fields, "\n"); }

std::string header(const std::vector<std::string_view>& columns) {
  std::vector<std::string> fields;
  for (std::string_view column : columns) fields.push_back(quoted(column));
  return line(fields);
}

// The digit has three states: 1 is yes, 2 is no, and any other gives an empty field, so that an
// unknown value does not read as no.
std::string yesNo(int digit) { return digit == 1 ? quoted("yes") : digit == 2 ? quoted("no") : ""; }

// Goes through the formatted text, so the navaid table and the frequency table rest on the same
// conversion. Text that is not a number would leave the result at 0. Callers rule out kNoFrequency
// first.
double megahertzOf(std::int16_t code) {
  const std::string shown = libexport::formatFrequency(code);
  double megahertz = 0;
  std::from_chars(shown.data(), shown.data() + shown.size(), megahertz);
  return megahertz;
}

// there becomes false only for a user library with a file missing. A library whose files exist but
// hold no entries keeps it true, and dumpLibraries treats the two cases differently.
struct Library {
  std::vector<Entry> entries;
  bool there = true;
};

// Reads the three files, then decodes names first, because the number of names is passed to the
// decoders of the other two. The first problem goes into refusals and ends the reading with no
// entries, so a caller has to look at refusals before using the result.
Library readLibrary(suite::Disk& disk, LibraryKind kind, std::vector<Refusal>& refusals) {
  const libexport::LibraryLayout& layout = libexport::layoutOf(kind);
  Library library;
  std::string names, positions, details;
  for (const auto& [file, bytes] :
       {std::pair{layout.nameFile, &names}, std::pair{layout.positionFile, &positions},
        std::pair{layout.detailFile, &details}}) {
    suite::FileBytes read = disk.readFile(file);
    if (!read.ok()) {
      // One missing file is enough for the user library to count as absent, even when the others
      // exist. The airport and VOR libraries have no such exception: a missing file of theirs is
      // refused.
      if (kind == LibraryKind::userLibrary && read.status.error == suite::DiskError::fileNotFound) {
        library.there = false;
        return library;
      }
      refusals.push_back({std::string(file), 0, "cannot be read: " + read.status.reason});
      return library;
    }
    *bytes = std::move(read.bytes);
  }
  // Each decoder returns either its data or a FileProblem. The problem is ruled out before
  // std::get, which throws when the variant holds the other type.
  const auto nameList = libexport::namesFromBytes(names, layout);
  if (const auto* problem = std::get_if<libexport::FileProblem>(&nameList)) {
    refusals.push_back({std::string(layout.nameFile), 0, problem->detail});
    return library;
  }
  const auto& list = std::get<std::vector<std::string>>(nameList);
  const int count = static_cast<int>(list.size());
  const auto table = libexport::positionsFromBytes(positions, layout, count);
  if (const auto* problem = std::get_if<libexport::FileProblem>(&table)) {
    refusals.push_back({std::string(layout.positionFile), 0, problem->detail});
    return library;
  }
  auto detailFile = libexport::DetailFile::fromBytes(details, layout, count);
  if (const auto* problem = std::get_if<libexport::FileProblem>(&detailFile)) {
    refusals.push_back({std::string(layout.detailFile), 0, problem->detail});
    return library;
  }
  const auto& rows = std::get<libexport::PositionTable>(table);
  const auto& records = std::get<libexport::DetailFile>(detailFile);
  // Positions and detail records count from 1, the list of names from 0: for k = 1 the name is
  // list[0], beside latitude[1] and record(1).
  for (int k = 1; k <= count; ++k) {
    const auto row = static_cast<std::size_t>(k);
    // The position file has west positive, so the longitude changes sign here: a stored 104.75
    // becomes -104.75, and all later code works with east positive. The detail is copied because
    // records ends with this function.
    library.entries.push_back(
        {trimmed(list[row - 1]), rows.latitude[row], -rows.longitude[row], std::string(records.record(k))});
  }
  return library;
}

// The texts being built and the next id for each kind of row. Ids run on between calls of
// addAirports: after three airports the first user airport gets id 4, so an airport_ref fits one
// row only.
struct AirportTables {
  std::string airports;
  std::string users;
  std::string runways;
  std::string frequencies;
  int nextId = 1;
  int nextRunway = 1;
  int nextFrequency = 1;
};

// Shared by airports.csv and users.csv. The order has to match the 14 fields that addAirports puts
// in a row.
const std::vector<std::string_view> kAirportHeader = {
    "id",           "ident",       "type",       "name",         "latitude_deg",           "longitude_deg",
    "elevation_ft", "iso_country", "iso_region", "municipality", "magnetic_variation_deg", "ils",
    "ifr_approach", "WKT"};

// The caller picks the airport table through into; the runway and frequency rows go to the shared
// tables either way.
void addAirports(AirportTables& tables, const std::vector<Entry>& entries, std::string_view prefix,
                 std::string& into) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& entry = entries[k];
    const libexport::AirportRecord airport = libexport::airportRecordFrom(entry.detail);
    const libexport::FacilityFlags flags = libexport::facilityFlagsOf(airport.facilityByte);
    char ident[48];
    // The prefix and the place in the library, counted from 1 and padded to four digits: the first
    // airport is AVW0001, the twelfth user airport AVU0012. Above 9999 the number just grows
    // longer.
    std::snprintf(ident, sizeof ident, "%s%04zu", std::string(prefix).c_str(), k + 1);
    const std::string id = std::to_string(tables.nextId++);
    // Type and country are the same on every row. The variation is written with its sign reversed,
    // as the longitude was in readLibrary: a decoded 8 becomes -8.
    into += line({id, quoted(ident), quoted("small_airport"), quoted(entry.name), degreesText(entry.latitude),
                  degreesText(entry.longitude), std::to_string(airport.elevation), quoted("US"),
                  quoted("US-" + trimmed(airport.state)), quoted(trimmed(airport.city)),
                  std::to_string(-libexport::variationOfByte(airport.variationByte)), yesNo(flags.ils),
                  yesNo(flags.ifrApproach), wkt(entry)});
    // One known value among length, surface and lights is enough for a runway row; with all three
    // at 0 there is none. Length 0, paved 1 and lights 2 give an empty length, ASP and 0.
    if (airport.runway != 0 || flags.paved != 0 || flags.lights != 0) {
      tables.runways += line({std::to_string(tables.nextRunway++), id, quoted(ident),
                              airport.runway ? std::to_string(airport.runway) : "", "",
                              quoted(flags.paved == 1   ? "ASP"
                                     : flags.paved == 2 ? "TURF"
                                                        : ""),
                              flags.lights == 1   ? "1"
                              : flags.lights == 2 ? "0"
                                                  : "",
                              "0", ""});
    }
    // At most three rows for an airport, in this order. A frequency that is not set is skipped
    // before the counter moves, so the ids have no gaps.
    for (const auto& [code, type] :
         {std::pair{airport.atisFrequency, "ATIS"}, std::pair{airport.towerFrequency, "TWR"},
          std::pair{airport.localizerFrequency, "LOC"}}) {
      if (code == libexport::kNoFrequency) continue;
      tables.frequencies += line({std::to_string(tables.nextFrequency++), id, quoted(ident), quoted(type),
                                  quoted(type), libexport::formatFrequency(code)});
    }
  }
}

// Navaid ids start at 1 on their own, apart from the counters in AirportTables. The entry's name
// is written as the ident and the city of its record as the name.
std::string navaids(const std::vector<Entry>& vors) {
  std::string text = header({"id", "filename", "ident", "name", "type", "frequency_khz", "latitude_deg",
                             "longitude_deg", "elevation_ft", "iso_country", "iso_region",
                             "magnetic_variation_deg", "associated_airport", "WKT"});
  int id = 1;
  for (const Entry& entry : vors) {
    const libexport::VorRecord vor = libexport::vorRecordFrom(entry.detail);
    // Only Y or y counts as DME; a blank or any other character gives a plain VOR.
    const std::string type = vor.dme == 'Y' || vor.dme == 'y' ? "VOR-DME" : "VOR";
    // 113.6 MHz becomes 113600. The product is rounded because 113.6 has no exact double, and
    // cutting it off could lose a kilohertz.
    const std::string kilohertz = vor.frequency == libexport::kNoFrequency
                                      ? ""
                                      : std::to_string(std::lround(megahertzOf(vor.frequency) * 1000));
    text += line({std::to_string(id++), quoted(trimmed(entry.name) + "_" + type), quoted(entry.name),
                  quoted(trimmed(vor.city)), quoted(type), kilohertz, degreesText(entry.latitude),
                  degreesText(entry.longitude), std::to_string(vor.elevation), quoted("US"),
                  quoted("US-" + trimmed(vor.state)),
                  std::to_string(-libexport::variationOfByte(vor.variationByte)), "", wkt(entry)});
  }
  return text;
}

// Works on single bytes of the UTF-8 text. Every byte of a multi-byte character is 0x80 or above,
// so none can be mistaken for one of the five ASCII characters escaped here.
std::string xmlText(std::string_view cp437) {
  std::string text;
  for (char c : suite::utf8FromCp437(cp437)) {
    switch (c) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&apos;"; break;
      default: text += c;
    }
  }
  return text;
}

// A GPX file of the library's entries: each a waypoint with its name,
// position and elevation (in metres, as GPX has it).
std::string gpx(LibraryKind kind, const std::vector<Entry>& entries) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"avlib\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (const Entry& entry : entries) {
    std::string city, state;
    int elevation = 0;
    // VOR details have a record layout of their own, while both airport libraries share one, so
    // the user library takes the else branch.
    if (kind == LibraryKind::vorLibrary) {
      const libexport::VorRecord vor = libexport::vorRecordFrom(entry.detail);
      city = vor.city, state = vor.state, elevation = vor.elevation;
    } else {
      const libexport::AirportRecord airport = libexport::airportRecordFrom(entry.detail);
      city = airport.city, state = airport.state, elevation = airport.elevation;
    }
    char metres[32];
    // Elevations are in feet: 5280 is written as 1609.3.
    std::snprintf(metres, sizeof metres, "%.1f", elevation * 0.3048);
    text += "  <wpt lat=\"" + degreesText(entry.latitude) + "\" lon=\"" + degreesText(entry.longitude) +
            "\">\n" + "    <ele>" + metres + "</ele>\n    <name>" + xmlText(entry.name) +
            "</name>\n    <desc>" + xmlText(trimmed(city) + ", " + trimmed(state)) + "</desc>\n    <type>" +
            (kind == LibraryKind::vorLibrary ? "VOR" : "Airport") + "</type>\n  </wpt>\n";
  }
  return text + "</gpx>\n";
}

// The files of a dump, replaced as one change like the libraries, with the
// intent "avdmpint.dat" beside them.
BuildOutcome writeTogether(suite::Disk& target,
                           const std::vector<std::pair<std::string, std::string>>& named) {
  suite::CommitFiles commit{"", "avdmpint.dat", "AVLIB DUMP INTENT 1", {}, nullptr, nullptr};
  // Neither callback has work to do for a dump: check returns an empty string for any list of
  // changes, and readEarlierForm recognises no other form of the intent.
  commit.check = [](const std::vector<suite::FileChange>&) { return std::string(); };
  commit.readEarlierForm = [](std::string_view) { return std::optional<std::vector<suite::FileChange>>(); };
  std::vector<suite::FileChange> changes;
  // Both lists come from named, so a file left out of it, such as users.csv without a user
  // library, gets no change here.
  for (const auto& [name, bytes] : named) {
    commit.names.push_back(name);
    changes.push_back({suite::FileChange::Kind::replace, name, bytes});
  }
  BuildOutcome outcome;
  const suite::CommitResult committed = suite::commitChanges(target, commit, std::move(changes));
  if (committed.ok()) return outcome;
  // Only notDone means the old files are still in place. After any other failure main leaves out
  // its line saying so.
  outcome.oldFilesKept = committed.outcome == suite::CommitResult::Outcome::notDone;
  outcome.refusals.push_back({"", 0, "the dump cannot be written: " + committed.problem});
  return outcome;
}

}  // namespace

BuildOutcome dumpLibraries(suite::Disk& libraries, suite::Disk& target) {
  BuildOutcome outcome;
  const Library airports = readLibrary(libraries, LibraryKind::airportLibrary, outcome.refusals);
  const Library users = readLibrary(libraries, LibraryKind::userLibrary, outcome.refusals);
  const Library vors = readLibrary(libraries, LibraryKind::vorLibrary, outcome.refusals);
  // Tested only after all three readings, so that one run reports the problems of each library.
  if (!outcome.ok()) return outcome;
  AirportTables tables;
  tables.airports = header(kAirportHeader);
  tables.users = header(kAirportHeader);
  tables.runways = header({"id", "airport_ref", "airport_ident", "length_ft", "width_ft", "surface",
                           "lighted", "closed", "le_ident"});
  tables.frequencies = header({"id", "airport_ref", "airport_ident", "type", "description", "frequency_mhz"});
  // The airports go first, so their ids start at 1 and those of the user airports follow. An
  // absent user library has no entries and adds nothing.
  addAirports(tables, airports.entries, "AVW", tables.airports);
  addAirports(tables, users.entries, "AVU", tables.users);
  std::vector<std::pair<std::string, std::string>> files = {
      {"airports.csv", tables.airports},
      {"runways.csv", tables.runways},
      {"airport-frequencies.csv", tables.frequencies},
      {"navaids.csv", navaids(vors.entries)},
      {"airport-waypoints.gpx", gpx(LibraryKind::airportLibrary, airports.entries)},
      {"vor-waypoints.gpx", gpx(LibraryKind::vorLibrary, vors.entries)}};
  // Without a user library the table would be a bare header line, so both user files are left out.
  // A library that exists but is empty is still written.
  if (users.there) {
    files.emplace_back("users.csv", tables.users);
    files.emplace_back("user-waypoints.gpx", gpx(LibraryKind::userLibrary, users.entries));
  }
  BuildOutcome written = writeTogether(target, files);
  if (!written.ok()) return written;
  struct Count {
    const char* entries;
    const char* file;
    const Library* library;
  };
  // Counts are added only once the commit has succeeded, as in "120 airports to airports.csv".
  for (const Count& count :
       {Count{"airports", "airports.csv", &airports}, Count{"user airports", "users.csv", &users},
        Count{"VORs", "navaids.csv", &vors}}) {
    if (count.library->there)
      written.written.push_back(std::to_string(count.library->entries.size()) + " " + count.entries + " to " +
                                count.file);
  }
  if (!users.there)
    written.written.push_back("no user airports: avun.dat, avul.dat or avurnd.dat is missing");
  return written;
}

}  // namespace avlib
