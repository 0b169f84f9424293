/*
 * Turns the bytes of a logbook file into SourceFlight values, handed one at a time to the caller's
 * callback. readSourceFlights settles the separator and the layout from the first row, then passes
 * the same CsvReader to the reader of that layout, which goes on from the row where the last one
 * stopped. Column names are looked up once per header and the rows are then read by index. Texts
 * are passed on unparsed: no date, hour or slot is checked here. Flights go out while the file is
 * still being read, so a problem can follow flights already emitted, and the caller has to look at
 * SourceRead::problem before using them.
 */
#include "logbook/csv/source_flights.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "logbook/csv/csv_reader.h"
#include "suite/text/ascii.h"

namespace logbook::csv {

// The order matters beyond the header itself: readSuite takes the name of figure k from place k +
// 3, so SEL has to stay at index 3 with the other figures behind it.
const std::vector<std::string> kSuiteHeaders = {"Date",  "Slot", "Aircraft", "SEL", "MEL",  "OTHER",  "DAY",
                                                "NIGHT", "VFR",  "IFR",      "PIC", "DUAL", "Remarks"};

namespace {

using Row = std::vector<std::string>;

// Compared with its case as written, unlike the column names, which are folded first.
constexpr std::string_view kForeFlightMark = "ForeFlight Logbook Import";

// Takes off blanks and tabs only. Text of nothing else returns early, because the length worked
// out below needs a first and a last character that stay.
std::string trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  return std::string(text.substr(start, text.find_last_not_of(" \t") - start + 1));
}

// The form in which names are compared: " Tail Number " and "tail number" both become "tail
// number". Both the stored key and the name looked up have to go through it.
std::string folded(std::string_view text) { return suite::lowerAscii(trimmed(text)); }

// A row without fields counts as blank, and so does a row of bare separators such as ",,,", which
// spreadsheets leave behind.
bool isBlank(const Row& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& field) { return trimmed(field).empty(); });
}

// The places of a header's columns by their names, without regard to case
// or the blanks around them.
class Columns {
 public:
  // try_emplace keeps the first place of a name, so of two columns with the same header the left
  // one is read.
  explicit Columns(const Row& header) {
    for (std::size_t i = 0; i < header.size(); ++i) places_.try_emplace(folded(header[i]), i);
  }
  // The first of names the header holds.
  std::optional<std::size_t> find(std::initializer_list<std::string_view> names) const {
    // The order of names is the order of preference, not that of the columns in the file: an
    // earlier name wins even if its column stands further right.
    for (const std::string_view name : names) {
      if (const auto found = places_.find(folded(name)); found != places_.end()) return found->second;
    }
    return std::nullopt;
  }
  bool has(std::string_view name) const { return find({name}).has_value(); }

 private:
  std::map<std::string, std::size_t> places_;
};

// A column's field of a row, blanks around it taken off; empty for a column
// the header lacks or a row cut short.
std::string field(const Row& row, std::optional<std::size_t> column) {
  // Both checks come before the access: an optional column may be absent from the header, and a
  // row may hold fewer fields than its header.
  if (!column || *column >= row.size()) return "";
  return trimmed(row[*column]);
}

// The airports of a route, from the departure, the points between (blanks,
// commas or "-" between them) and the destination, joined by "-".
std::string joinedRoute(std::initializer_list<std::string_view> parts) {
  // The parts "KAPA", "KCOS, KBJC" and "KAPA" give "KAPA-KCOS-KBJC-KAPA". An empty part adds
  // nothing, so a flight without airports has an empty route and no stray "-".
  std::string route;
  for (const std::string_view part : parts) {
    std::size_t at = 0;
    while (at < part.size()) {
      const std::size_t start = part.find_first_not_of(" \t,-", at);
      if (start == std::string_view::npos) break;
      // For the last word no separator follows and find_first_of gives npos. The minimum turns
      // that into the end of the part, which also ends the loop.
      const std::size_t end = std::min(part.find_first_of(" \t,-", start), part.size());
      route += (route.empty() ? "" : "-") + std::string(part.substr(start, end - start));
      at = end;
    }
  }
  return route;
}

// Empty text is unsaid, so that a caller can still ask another column. Text that is there but not
// in these lists is other, so "ASES" counts as other and not as unsaid.
SourceCategory categoryOfClass(std::string_view text) {
  const std::string name = folded(text);
  if (name.empty()) return SourceCategory::unsaid;
  if (name == "1" || name == "asel" || name == "airplane_single_engine_land" ||
      name == "single-engine land" || name == "airplane single-engine land")
    return SourceCategory::sel;
  if (name == "2" || name == "amel" || name == "airplane_multi_engine_land" || name == "multi-engine land" ||
      name == "airplane multi-engine land")
    return SourceCategory::mel;
  return SourceCategory::other;
}

// Why a layout's reader gave up, and the line to name in the message. The readers return nothing
// when they reach the end of the rows.
struct Problem {
  std::string what;
  int line = 0;
};

using Emit = std::function<void(SourceFlight&&)>;

// Reports the first absent name in the order given, for example "the header is not MyFlightbook's:
// it has no column Tail Number". Called before a data row is read, so a wrong header emits no
// flight.
std::optional<Problem> missingColumn(const Columns& columns, std::initializer_list<std::string_view> names,
                                     std::string_view layout, int line) {
  for (const std::string_view name : names) {
    if (!columns.has(name)) {
      return Problem{"the header is not " + std::string(layout) + "'s: it has no column " + std::string(name),
                     line};
    }
  }
  return std::nullopt;
}

// Aircraft and Remarks are not in the list of needed columns; without them those texts stay empty.
std::optional<Problem> readSuite(CsvReader& reader, const Row& header, const Emit& emit) {
  const Columns columns(header);
  if (auto missing = missingColumn(
          columns, {"Date", "Slot", "SEL", "MEL", "OTHER", "DAY", "NIGHT", "VFR", "IFR", "PIC", "DUAL"},
          "the suite layout", reader.line())) {
    return missing;
  }
  // Figure k is looked up by its name in kSuiteHeaders, so the file may have its columns in
  // another order while the figures keep theirs: figure 0 is SEL (index 3), figure 1 is MEL (index
  // 4).
  std::array<std::optional<std::size_t>, kFlightFigures> figureColumns;
  for (int k = 0; k < kFlightFigures; ++k) {
    figureColumns[static_cast<std::size_t>(k)] =
        columns.find({kSuiteHeaders[static_cast<std::size_t>(k) + 3]});
  }
  const auto date = columns.find({"Date"});
  const auto slot = columns.find({"Slot"});
  const auto aircraft = columns.find({"Aircraft"});
  const auto remarks = columns.find({"Remarks"});
  Row row;
  while (reader.next(row)) {
    if (isBlank(row)) continue;
    SourceFlight flight;
    // The reader's line belongs to the row just read, so it is taken before the next call of next.
    flight.line = reader.line();
    flight.date = field(row, date);
    flight.slot = field(row, slot);
    flight.aircraftName = field(row, aircraft);
    // Set in this layout alone. The array has to exist before the loop below writes into it.
    flight.figures.emplace();
    for (std::size_t k = 0; k < figureColumns.size(); ++k)
      (*flight.figures)[k] = field(row, figureColumns[k]);
    // The remarks as they stand: blanks at their end are part of them.
    if (remarks && *remarks < row.size()) flight.remarks = row[*remarks];
    // The flight is moved away; the next round starts with a new one, so no text of this row
    // carries over.
    emit(std::move(flight));
  }
  return std::nullopt;
}

// The columns of one of today's logbooks, by the names its files use.
struct ServiceColumns {
  // A layout sets only the columns it knows. The others stay empty and field() then gives "" for
  // them, which is why serviceFlight needs no case for each layout.
  std::optional<std::size_t> date, tail, model, total, night, actual, simulated, pic, dual;
  std::optional<std::size_t> from, route, to, remarks, category, aircraftClass;
};

SourceFlight serviceFlight(const ServiceColumns& c, const Row& row, int line) {
  SourceFlight flight;
  flight.line = line;
  flight.date = field(row, c.date);
  flight.tailNumber = field(row, c.tail);
  flight.model = field(row, c.model);
  flight.total = field(row, c.total);
  flight.night = field(row, c.night);
  flight.actualInstrument = field(row, c.actual);
  flight.simulatedInstrument = field(row, c.simulated);
  flight.pic = field(row, c.pic);
  flight.dualReceived = field(row, c.dual);
  // The fields are temporaries seen through string_views. They live to the end of this statement,
  // and joinedRoute returns a string of its own, so nothing refers to them afterwards.
  flight.route = joinedRoute({field(row, c.from), field(row, c.route), field(row, c.to)});
  flight.remarks = field(row, c.remarks);
  // The class column is asked only if the category column says nothing. A category text that is
  // not recognised is already other and is not overruled by the class.
  const SourceCategory category = categoryOfClass(field(row, c.category));
  flight.category =
      category == SourceCategory::unsaid ? categoryOfClass(field(row, c.aircraftClass)) : category;
  return flight;
}

// Blank rows are passed over without a flight. A row that is not blank is emitted even if its date
// or total is empty; judging that is left to the caller.
void readServiceRows(CsvReader& reader, const ServiceColumns& columns, const Emit& emit) {
  Row row;
  while (reader.next(row)) {
    if (!isBlank(row)) emit(serviceFlight(columns, row, reader.line()));
  }
}

// Only the date, the tail number and the total are needed. The layout has one route column and no
// departure or destination of its own, so "KAPA KCOS KAPA" becomes "KAPA-KCOS-KAPA" from that
// column alone.
std::optional<Problem> readMyFlightbook(CsvReader& reader, const Row& header, const Emit& emit) {
  const Columns c(header);
  if (auto missing =
          missingColumn(c, {"Date", "Tail Number", "Total Flight Time"}, "MyFlightbook", reader.line())) {
    return missing;
  }
  ServiceColumns columns;
  columns.date = c.find({"Date"});
  columns.tail = c.find({"Tail Number"});
  columns.model = c.find({"Model"});
  columns.total = c.find({"Total Flight Time"});
  columns.night = c.find({"Night"});
  columns.actual = c.find({"IMC"});
  columns.simulated = c.find({"Simulated Instrument"});
  columns.pic = c.find({"PIC"});
  columns.dual = c.find({"Dual Received"});
  columns.route = c.find({"Route"});
  columns.remarks = c.find({"Comments"});
  // The override columns go in as the category, so that serviceFlight prefers them to the class in
  // the next line and falls back to it where the override is empty.
  columns.category = c.find({"Alternate Cat/Class", "Cat/Class Override"});
  columns.aircraftClass = c.find({"Category/Class", "Cat/Class"});
  readServiceRows(reader, columns, emit);
  return std::nullopt;
}

// Has its own loop instead of readServiceRows because the category column has to be read from the
// row again once the flight is built.
std::optional<Problem> readLogTen(CsvReader& reader, const Row& header, const Emit& emit) {
  const Columns c(header);
  if (auto missing = missingColumn(c, {"flight_flightDate", "aircraft_aircraftID", "flight_totalTime"},
                                   "LogTen Pro's", reader.line())) {
    return missing;
  }
  ServiceColumns columns;
  columns.date = c.find({"flight_flightDate"});
  columns.tail = c.find({"aircraft_aircraftID"});
  columns.model = c.find({"aircraftType_type", "aircraftType_model"});
  columns.total = c.find({"flight_totalTime"});
  columns.night = c.find({"flight_night"});
  columns.actual = c.find({"flight_actualInstrument"});
  columns.simulated = c.find({"flight_simulatedInstrument"});
  columns.pic = c.find({"flight_pic"});
  columns.dual = c.find({"flight_dualReceived"});
  columns.from = c.find({"flight_from"});
  columns.route = c.find({"flight_route"});
  columns.to = c.find({"flight_to"});
  columns.remarks = c.find({"flight_remarks"});
  columns.aircraftClass = c.find({"aircraftType_selectedAircraftClass"});
  // Kept apart from columns.category: its text, such as "airplane", is not a class, and
  // categoryOfClass would make other of it.
  const auto category = c.find({"aircraftType_selectedCategory"});
  Row row;
  while (reader.next(row)) {
    if (isBlank(row)) continue;
    SourceFlight flight = serviceFlight(columns, row, reader.line());
    // A category other than the airplane (rotorcraft, glider, balloon) is OTHER whatever its class.
    const std::string kind = folded(field(row, category));
    // An empty category leaves the result of the class as it is. "Airplane" in whatever case does
    // so too, since the text is folded.
    if (!kind.empty() && kind != "airplane") flight.category = SourceCategory::other;
    emit(std::move(flight));
  }
  return std::nullopt;
}

// ForeFlight's file: its first row, the Aircraft Table (a types row, the
// names, an aircraft a row) and the Flights Table (the same).
std::optional<Problem> readForeFlight(CsvReader& reader, const Emit& emit) {
  // One row serves the whole function. The lambdas fill it by reference, so after findTable it
  // holds the table's title and after headerRow the column names.
  Row row;
  const auto findTable = [&](std::string_view name) {
    while (reader.next(row)) {
      if (!row.empty() && folded(row[0]) == folded(name)) return true;
    }
    return false;
  };
  const auto headerRow = [&](std::string_view table) -> std::optional<Problem> {
    // Two reads on purpose: the first takes the types row and the second, over it, the names.
    if (!reader.next(row) || !reader.next(row))
      return Problem{"the " + std::string(table) + " has no header", reader.line()};
    return std::nullopt;
  };
  struct Aircraft {
    std::string model;
    SourceCategory category;
  };
  // Keyed by the folded AircraftID, so that the flights find their aircraft without regard to case
  // or blanks.
  std::map<std::string, Aircraft> aircraft;
  if (!findTable("Aircraft Table")) return Problem{"ForeFlight's file has no Aircraft Table", reader.line()};
  if (auto problem = headerRow("Aircraft Table")) return problem;
  const Columns aircraftColumns(row);
  const auto id = aircraftColumns.find({"AircraftID"});
  const auto model = aircraftColumns.find({"Model"});
  const auto typeCode = aircraftColumns.find({"TypeCode"});
  const auto categoryClass = aircraftColumns.find({"Category/Class"});
  // Reading stops on the title of the Flights Table, or at the end of the file; the check after
  // the loop tells the two apart.
  while (reader.next(row) && !(!row.empty() && folded(row[0]) == "flights table")) {
    if (isBlank(row)) continue;
    std::string name = field(row, model);
    if (name.empty()) name = field(row, typeCode);
    // The first row of an AircraftID counts; a later one with the same ID changes nothing.
    aircraft.try_emplace(folded(field(row, id)), Aircraft{name, categoryOfClass(field(row, categoryClass))});
  }
  if (row.empty() || folded(row[0]) != "flights table") {
    return Problem{"ForeFlight's file has no Flights Table", reader.line()};
  }
  if (auto problem = headerRow("Flights Table")) return problem;
  const Columns c(row);
  if (auto missing = missingColumn(c, {"Date", "AircraftID", "TotalTime"}, "ForeFlight's Flights Table",
                                   reader.line())) {
    return missing;
  }
  // Model and class have no column here, as they stand in the Aircraft Table. The lambda below
  // fills them in by tail number.
  ServiceColumns columns;
  columns.date = c.find({"Date"});
  columns.tail = c.find({"AircraftID"});
  columns.total = c.find({"TotalTime"});
  columns.night = c.find({"Night"});
  columns.actual = c.find({"ActualInstrument"});
  columns.simulated = c.find({"SimulatedInstrument"});
  columns.pic = c.find({"PIC"});
  columns.dual = c.find({"DualReceived"});
  columns.from = c.find({"From"});
  columns.route = c.find({"Route"});
  columns.to = c.find({"To"});
  columns.remarks = c.find({"PilotComments"});
  readServiceRows(reader, columns, [&](SourceFlight&& flight) {
    // A tail number that is not in the Aircraft Table is no problem: the flight goes out with an
    // empty model and the category unsaid.
    if (const auto found = aircraft.find(folded(flight.tailNumber)); found != aircraft.end()) {
      flight.model = found->second.model;
      flight.category = found->second.category;
    }
    emit(std::move(flight));
  });
  return std::nullopt;
}

// ForeFlight is asked first because its first row is a mark and not a header of columns. LogTen
// needs the tab separator as well as its column name; the same name in a comma file is not taken
// for it.
std::optional<SourceFormat> formatOfHeader(const Row& header, CsvReader::Separator separator) {
  if (!header.empty() && trimmed(header[0]) == kForeFlightMark) return SourceFormat::foreFlight;
  const Columns columns(header);
  if (separator == CsvReader::Separator::tab && columns.has("flight_flightDate")) return SourceFormat::logTen;
  if (columns.has("Slot") && columns.has("SEL") && columns.has("MEL")) return SourceFormat::suite;
  if (columns.has("Tail Number") && columns.has("Total Flight Time")) return SourceFormat::myFlightbook;
  return std::nullopt;
}

}  // namespace

SourceRead readSourceFlights(std::string_view bytes, std::optional<SourceFormat> format, const Emit& flight) {
  SourceRead read;
  // These are the two byte order marks of UTF-16. Stopping here gives a clear message in place of
  // one about an unknown header.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    read.problem = "the file is UTF-16 text; save it as UTF-8";
    read.problemLine = 1;
    return read;
  }
  // Asking for LogTen forces the tab. Otherwise the separator is found from the bytes, even if
  // another format was asked for.
  const CsvReader::Separator separator =
      format == SourceFormat::logTen ? CsvReader::Separator::tab : separatorOf(bytes);
  CsvReader reader(bytes, separator);
  Row header;
  // No first row means either a broken file or an empty one. The reader's own problem comes first,
  // and the line is raised to at least 1 so that the message has a line to name.
  if (!reader.next(header)) {
    read.problem = reader.problem().value_or("the file is empty");
    read.problemLine = std::max(reader.problemLine(), 1);
    return read;
  }
  // Worked out even if the caller names a format, because the ForeFlight case below checks it
  // against the file.
  const std::optional<SourceFormat> found = formatOfHeader(header, separator);
  // The caller's format wins over the header. The last fallback only fills the field: with neither
  // of the two the function returns just below.
  read.format = format.value_or(found.value_or(SourceFormat::myFlightbook));
  if (!format && !found) {
    read.problem =
        "the header is none the import knows (the suite's layout, MyFlightbook, ForeFlight or LogTen Pro)";
    read.problemLine = 1;
    return read;
  }
  std::optional<Problem> problem;
  switch (read.format) {
    case SourceFormat::suite: problem = readSuite(reader, header, flight); break;
    case SourceFormat::myFlightbook: problem = readMyFlightbook(reader, header, flight); break;
    case SourceFormat::logTen: problem = readLogTen(reader, header, flight); break;
    case SourceFormat::foreFlight:
      // A file without the mark is refused here even if the caller asked for ForeFlight, since its
      // first row has been read already and the tables are searched for from the second row on.
      if (found != SourceFormat::foreFlight) {
        problem = Problem{"the file does not begin with ForeFlight's row \"ForeFlight Logbook Import\"", 1};
      } else {
        problem = readForeFlight(reader, flight);
      }
      break;
  }
  // next returns false at the end of the file and for a broken row alike, so the row loops end
  // quietly and the difference is found here. A problem of the layout is kept in preference to the
  // reader's.
  if (!problem && reader.problem()) problem = Problem{*reader.problem(), reader.problemLine()};
  if (problem) {
    read.problem = problem->what;
    read.problemLine = problem->line;
  }
  return read;
}

}  // namespace logbook::csv
