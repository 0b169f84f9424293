/*
 * Checks how rows of four logbook layouts become the figures of a flight record, and that rows
 * which cannot are refused with the exact reason. Small builders turn a map of column names into a
 * whole file, readSourceFlights finds the layout and hands over the rows, and importedFlight maps
 * a row within a century window and a choice of instrument time. The later tests take what this
 * path rests on one by one: the line numbers of CSV rows, rounding to tenths, date forms and CP437
 * text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "logbook/csv/cp437_text.h"
#include "logbook/csv/csv_reader.h"
#include "logbook/csv/csv_text.h"
#include "logbook/csv/foreflight_template.h"
#include "logbook/csv/imported_flight.h"
#include "logbook/csv/source_flights.h"
#include "suite/text/csv_fields.h"

namespace logbook::csv {
namespace {

using Fields = std::map<std::string, std::string>;

// A row under headers, each field from fields by its column's name.
std::string rowOf(const std::vector<std::string>& headers, const Fields& fields, char separator = ',') {
  // The loop runs over the headers, not over the fields, so a column without an entry comes out
  // blank, and an entry whose name matches no header is dropped without a word. A misspelled
  // column name in a case therefore shows up as a blank figure, not as an error.
  std::string row;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const auto found = fields.find(headers[i]);
    if (i > 0) row += separator;
    // Only comma rows are quoted. Tab-separated rows take the value as it stands, so a value for
    // them must hold no tab or line break, or the columns after it would shift.
    if (found != fields.end()) row += separator == ',' ? suite::csvField(found->second) : found->second;
  }
  return row + "\r\n";
}

// The header line and the row are both built from this one list, so its order is the column order
// of the file and the two cannot drift apart.
const std::vector<std::string> kMyFlightbookHeaders = {"Date",
                                                       "Tail Number",
                                                       "Model",
                                                       "Total Flight Time",
                                                       "PIC",
                                                       "Dual Received",
                                                       "Night",
                                                       "IMC",
                                                       "Simulated Instrument",
                                                       "Route",
                                                       "Comments",
                                                       "Category/Class",
                                                       "Alternate Cat/Class"};
// The kind of aircraft is spread over two columns here, category and class, and the route over
// three. The cases below fill them separately to show that the mapping joins them.
const std::vector<std::string> kLogTenHeaders = {"flight_flightDate",
                                                 "aircraft_aircraftID",
                                                 "aircraftType_type",
                                                 "aircraftType_selectedCategory",
                                                 "aircraftType_selectedAircraftClass",
                                                 "flight_from",
                                                 "flight_route",
                                                 "flight_to",
                                                 "flight_totalTime",
                                                 "flight_night",
                                                 "flight_actualInstrument",
                                                 "flight_simulatedInstrument",
                                                 "flight_pic",
                                                 "flight_dualReceived",
                                                 "flight_remarks"};

std::string csvLine(const std::vector<std::string>& fields) { return csvRow(fields, kTemplateWidth); }

std::string myFlightbookFile(const Fields& fields) {
  return csvRow(kMyFlightbookHeaders) + rowOf(kMyFlightbookHeaders, fields);
}
// The header ends with a lone LF while rowOf ends its row with CR LF, so these files mix line ends
// and the reader has to take both in one file.
std::string logTenFile(const Fields& fields) {
  std::string header;
  for (const std::string& name : kLogTenHeaders) header += (header.empty() ? "" : "\t") + name;
  return header + "\n" + rowOf(kLogTenHeaders, fields, '\t');
}
// ForeFlight's template with one aircraft (tail, model, class) and one flight.
std::string foreFlightFile(const std::vector<std::string>& aircraft, const Fields& fields) {
  // The three aircraft values are put into their columns by index and the rest of the row stays
  // blank. The list passed in must hold at least three entries, since they are read without a
  // check.
  std::vector<std::string> aircraftRow(kAircraftHeaders.size());
  aircraftRow[kAircraftId] = aircraft[0];
  aircraftRow[kAircraftModel] = aircraft[1];
  aircraftRow[kCategoryClass] = aircraft[2];
  std::string flight = rowOf(kFlightHeaders, fields);
  // rowOf knows only the flight headers, so its row is narrower than the template. The missing
  // commas go in before the closing CR LF, which is the 2 taken off the size. A row of n fields
  // has n - 1 commas; with kTemplateWidth - n more it has exactly kTemplateWidth fields.
  flight.insert(flight.size() - 2, std::string(kTemplateWidth - kFlightHeaders.size(), ','));
  return csvLine(kImportMark) + csvLine({}) + csvLine({"Aircraft Table"}) + csvLine(kAircraftTypes) +
         csvLine(kAircraftHeaders) + csvLine(aircraftRow) + csvLine({}) + csvLine(flightsTableMark()) +
         csvLine(kFlightTypes) + csvLine(kFlightHeaders) + flight;
}
// The row is finished CSV text without its line end. Cases write it out by hand because in this
// layout every figure is given and none is derived from another.
std::string suiteFile(const std::string& row) { return csvRow(kSuiteHeaders) + row + "\r\n"; }

// The outcome of one file: either flight is set, or problem says why there is none. The two
// sources of a refusal, the file as a whole and the single flight, share one field so that a
// failing case can print it.
struct Mapped {
  SourceFormat format = SourceFormat::suite;
  std::string problem;  // the file's problem or the flight's refusal
  std::optional<ImportedFlight> flight;
};

// Runs a file of one flight through reading and mapping, as the import does. The caller passes no
// format, so the format returned is what the reader found in the file itself. The window around
// 01-03-27 takes the years 1938 to 2037, which the dates of the cases rely on.
Mapped mapOne(const std::string& file, InstrumentTime instrument = InstrumentTime::both) {
  std::vector<SourceFlight> sources;
  const SourceRead read =
      readSourceFlights(file, std::nullopt, [&](SourceFlight&& f) { sources.push_back(f); });
  if (read.problem) return {read.format, *read.problem, std::nullopt};
  EXPECT_EQ(sources.size(), 1U);
  // EXPECT_EQ above does not stop the function, so this check keeps sources[0] from being read
  // when no flight came.
  if (sources.empty()) return {read.format, "no flight", std::nullopt};
  FlightMapping mapped = importedFlight(sources[0], CenturyWindow::around("01-03-27"), instrument);
  return {read.format, mapped.refusal, mapped.flight};
}

// The base flight of most cases. Its figures leave round remainders: 1.5 total less 0.5 night is
// 1.0 DAY, and 1.5 less 0.2 + 0.3 instrument time is 1.0 VFR. A case that changes one column can
// still be reckoned by hand.
const Fields kSolo = {{"Date", "2026-07-04"},
                      {"Tail Number", "N4455Q"},
                      {"Model", "C172"},
                      {"Total Flight Time", "1.5"},
                      {"PIC", "1.5"},
                      {"Night", "0.5"},
                      {"IMC", "0.2"},
                      {"Simulated Instrument", "0.3"},
                      {"Route", "KDEN KCOS KPUB"},
                      {"Comments", "FIRST SOLO"},
                      {"Category/Class", "ASEL"}};

// Takes the map by value, so kSolo itself never changes. A change replaces a column or adds one;
// an empty value blanks the column, which is how a case takes a figure away.
Fields with(Fields fields, const Fields& changes) {
  for (const auto& [name, value] : changes) fields[name] = value;
  return fields;
}

struct MappingCase {
  const char* what;
  std::string file;
  SourceFormat format;
  std::string date;
  // The figures not listed are the other halves of the pairs: NIGHT is the total less DAY, IFR the
  // total less VFR, and DUAL the total less PIC. Checking the stored half is therefore enough to
  // fix both.
  std::array<int, 6> stored;  // SEL, MEL, OTHER, DAY, VFR, PIC in tenths
  std::string remarks;        // CP437
  std::string tail;
  // Decides which instrument times are taken off the total to give VFR. With 0.2 actual and 0.3
  // simulated of 1.5 hours, both gives VFR 10 tenths, actual alone gives 13.
  InstrumentTime instrument = InstrumentTime::both;
};

// Every layout must end in the same six figures, the same date form and the same remark rules,
// whatever its columns are called. The expected values are written out by hand, not computed with
// the code under test.
TEST(ImportMapping, EachLayoutsRowsBecomeTheRecordsFigures) {
  // In the H:MM case 2:03 is 20.5 tenths and rounds to 21, while 1:00 PIC gives 10 and 1:03 dual
  // gives 11, so the parts still add up to the total. The route goes in front of the remarks with
  // its airports joined by hyphens, but not when the comments begin with it already. In the
  // helicopter case a comma and each double quote turn into one blank, which is why the expected
  // remark has two and three blanks in a row.
  const MappingCase cases[] = {
      {"MyFlightbook, decimal, ASEL, both instrument times, a route of three airports",
       myFlightbookFile(kSolo),
       SourceFormat::myFlightbook,
       "07-04-26",
       {15, 0, 0, 10, 10, 15},
       "KDEN-KCOS-KPUB FIRST SOLO",
       "N4455Q"},
      {"MyFlightbook, H:MM and a US date, AMEL, dual received",
       myFlightbookFile(with(kSolo, {{"Date", "7/4/2026"},
                                     {"Total Flight Time", "2:03"},
                                     {"PIC", "1:00"},
                                     {"Dual Received", "1:03"},
                                     {"Night", ""},
                                     {"IMC", ""},
                                     {"Simulated Instrument", ""},
                                     {"Route", ""},
                                     {"Category/Class", "AMEL"}})),
       SourceFormat::myFlightbook,
       "07-04-26",
       {0, 21, 0, 21, 21, 10},
       "FIRST SOLO",
       "N4455Q"},
      {"MyFlightbook, the export's own rows: the route the comments begin with, class number 2",
       myFlightbookFile(with(kSolo, {{"Route", "KDEN-KCOS"},
                                     {"Comments", "@KDEN-KCOS CLIENT"},
                                     {"Category/Class", ""},
                                     {"Alternate Cat/Class", "2"}})),
       SourceFormat::myFlightbook,
       "07-04-26",
       {0, 15, 0, 10, 10, 15},
       "@KDEN-KCOS CLIENT",
       "N4455Q"},
      {"MyFlightbook, a helicopter, a comma and quotes, a UTF-8 name, only the actual instrument time",
       myFlightbookFile(with(kSolo, {{"Category/Class", "Helicopter"},
                                     {"Route", ""},
                                     {"Model", "R22 \xC3\x89QUIPE"},
                                     {"Comments", "SAY \"AGAIN\", CAF\xC3\xA9 \xC5\x90"}})),
       SourceFormat::myFlightbook,
       "07-04-26",
       {0, 0, 15, 10, 13, 15},
       "SAY  AGAIN   CAF\x82 O",
       "N4455Q",
       InstrumentTime::actual},
      {"MyFlightbook, a long remark cut to 40 characters",
       myFlightbookFile(with(kSolo, {{"Route", ""}, {"Comments", std::string(45, 'X')}})),
       SourceFormat::myFlightbook,
       "07-04-26",
       {15, 0, 0, 10, 10, 15},
       std::string(40, 'X'),
       "N4455Q"},
      {"ForeFlight, From, Route and To, simulated instrument chosen",
       foreFlightFile({"N55PA", "PA34", "airplane_multi_engine_land"}, {{"Date", "2026-07-04"},
                                                                        {"AircraftID", "N55PA"},
                                                                        {"From", "KAPA"},
                                                                        {"Route", "KCOS KPUB"},
                                                                        {"To", "KAPA"},
                                                                        {"TotalTime", "2.0"},
                                                                        {"PIC", "2.0"},
                                                                        {"Night", "0.1"},
                                                                        {"ActualInstrument", "0.5"},
                                                                        {"SimulatedInstrument", "0.4"},
                                                                        {"PilotComments", "IFR PRACTICE"}}),
       SourceFormat::foreFlight,
       "07-04-26",
       {0, 20, 0, 19, 16, 20},
       "KAPA-KCOS-KPUB-KAPA IFR PRACTICE",
       "N55PA",
       InstrumentTime::simulated},
      {"LogTen Pro, tab-separated, H:MM, a rotorcraft is OTHER",
       logTenFile({{"flight_flightDate", "2026-07-04"},
                   {"aircraft_aircraftID", "N22HX"},
                   {"aircraftType_type", "R22"},
                   {"aircraftType_selectedCategory", "Rotorcraft"},
                   {"aircraftType_selectedAircraftClass", "Helicopter"},
                   {"flight_from", "KBJC"},
                   {"flight_to", "KBJC"},
                   {"flight_totalTime", "0:30"},
                   {"flight_pic", "0:30"},
                   {"flight_remarks", "HOVER WORK"}}),
       SourceFormat::logTen,
       "07-04-26",
       {0, 0, 5, 5, 5, 5},
       "KBJC-KBJC HOVER WORK",
       "N22HX"},
      {"LogTen Pro, a multi-engine airplane",
       logTenFile({{"flight_flightDate", "01/02/2027"},
                   {"aircraft_aircraftID", "N55PA"},
                   {"aircraftType_selectedCategory", "Airplane"},
                   {"aircraftType_selectedAircraftClass", "Multi-Engine Land"},
                   {"flight_totalTime", "1.2"},
                   {"flight_dualReceived", "1.2"}}),
       SourceFormat::logTen,
       "01-02-27",
       {0, 12, 0, 12, 12, 0},
       "",
       "N55PA"},
      {"The suite's layout, every figure as it stands, blanks after the remarks kept",
       suiteFile("1998-12-11,3,N12AB,1.0,0.0,0.0,0.7,0.3,0.9,0.1,0.4,0.6,NIGHT PATTERN  "),
       SourceFormat::suite,
       "12-11-98",
       {10, 0, 0, 7, 9, 4},
       "NIGHT PATTERN  ",
       "N12AB"},
  };
  for (const MappingCase& c : cases) {
    // The cases share one loop, so without the trace a failure would not tell which layout it came
    // from.
    SCOPED_TRACE(c.what);
    const Mapped mapped = mapOne(c.file, c.instrument);
    EXPECT_EQ(mapped.format, c.format);
    // Has to be an ASSERT, since the lines below read through the optional. A case without a
    // flight therefore ends the test, and the cases after it do not run.
    ASSERT_TRUE(mapped.flight) << mapped.problem;
    EXPECT_EQ(mapped.flight->date, c.date);
    EXPECT_EQ(mapped.flight->stored, c.stored);
    EXPECT_EQ(mapped.flight->remarks, c.remarks);
    EXPECT_EQ(mapped.flight->tailNumber, c.tail);
  }
}

TEST(ImportMapping, AFlightTheRecordCannotHoldIsRefusedWithTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {myFlightbookFile(with(kSolo, {{"Dual Received", "0.1"}})),
       "PIC 1.5 + dual received 0.1 is above the total 1.5"},
      {myFlightbookFile(with(kSolo, {{"Night", "1.6"}})), "the night time 1.6 is above the total 1.5"},
      {myFlightbookFile(with(kSolo, {{"IMC", "1.0"}, {"Simulated Instrument", "0.6"}})),
       "the instrument time 1.6 is above the total 1.5"},
      {myFlightbookFile(with(kSolo, {{"Total Flight Time", "6250"}, {"PIC", "0"}})),
       "the total time 6250.0 is over the record's limit of 6249.9 hours"},
      {myFlightbookFile(with(kSolo, {{"Total Flight Time", "0"},
                                     {"PIC", "0"},
                                     {"Night", "0"},
                                     {"IMC", "0"},
                                     {"Simulated Instrument", "0"}})),
       "the total time is 0: the logbook logs no flight without hours"},
      {myFlightbookFile(with(kSolo, {{"Date", "1937-12-31"}})),
       "the date \"1937-12-31\" is outside the century window of the suite date (1938 to 2037)"},
      {myFlightbookFile(with(kSolo, {{"Date", "2038-01-01"}})),
       "the date \"2038-01-01\" is outside the century window of the suite date (1938 to 2037)"},
      {myFlightbookFile(with(kSolo, {{"Date", "2026-02-30"}})),
       "the date \"2026-02-30\" is no calendar date"},
      {myFlightbookFile(with(kSolo, {{"Date", "04/31/2026"}})),
       "the date \"04/31/2026\" is no calendar date"},
      {myFlightbookFile(with(kSolo, {{"Date", "July 4"}})),
       "the date \"July 4\" is not a date (YYYY-MM-DD, M/D/YYYY or MM-DD-YY)"},
      {myFlightbookFile(with(kSolo, {{"Tail Number", ""}})), "the flight names no tail number"},
      {myFlightbookFile(with(kSolo, {{"PIC", "1.x"}})), "the PIC time \"1.x\" is no figure"},
      {myFlightbookFile(with(kSolo, {{"PIC", "-1"}})), "the PIC time \"-1\" is no figure"},
      {myFlightbookFile(with(kSolo, {{"Comments", "\xFF"}})), "the remarks are not UTF-8 text"},
      {suiteFile("1998-12-11,31,,1.0,0.0,0.0,1.0,0.0,1.0,0.0,1.0,0.0,X"),
       "the slot \"31\" is not an aircraft slot 1 to 30"},
      {suiteFile("1998-12-11,1,,1.0,0.0,0.0,1.0,0.1,1.0,0.0,1.0,0.0,X"),
       "DAY + NIGHT is 1.1, not the flight's SEL + MEL + OTHER 1.0"},
      {suiteFile("1998-12-11,1,,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,X"),
       "SEL, MEL and OTHER are 0: the flight has no hours"},
      {suiteFile("1998-12-11,1,,6250.0,0.0,0.0,6250.0,0.0,6250.0,0.0,6250.0,0.0,X"),
       "the SEL 6250.0 is over the record's limit of 6249.9 hours"},
      {"Date,Registration,Hours\r\n2026-07-04,N1,1.0\r\n",
       "the header is none the import knows (the suite's layout, MyFlightbook, ForeFlight or LogTen Pro)"},
      {myFlightbookFile(with(kSolo, {{"Comments", "OPEN"}})) +
           "2026-07-04,N1,,1.0,1.0,,,,,,\"NEVER CLOSED\r\n",
       "a quoted field that begins on line 3 does not end"},
      {myFlightbookFile(with(kSolo, {{"Comments", "OPEN"}})) + "2026-07-04,N\"1,,1.0,1.0,,,,,,\r\n",
       "this is not CSV: a double quote inside a field that is not quoted, or text after a closing quote"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(reason);
    std::vector<SourceFlight> sources;
    const SourceRead read =
        readSourceFlights(file, std::nullopt, [&](SourceFlight&& f) { sources.push_back(f); });
    // Starts with the problem of the file and is replaced only by a flight that fails to map. In
    // the two cases with a broken second row the first flight is good, so it leaves the file's
    // problem in place.
    std::string refusal = read.problem.value_or("");
    for (const SourceFlight& source : sources) {
      const FlightMapping mapped =
          importedFlight(source, CenturyWindow::around("01-03-27"), InstrumentTime::both);
      if (!mapped.flight) refusal = mapped.refusal;
    }
    EXPECT_EQ(refusal, reason);
  }
}

// The line a row begins on, whatever ends the lines (LF, CR LF, a lone CR)
// and however many line breaks its quoted fields hold.
TEST(CsvReader, EachRowKnowsTheLineItBeginsOn) {
  const std::pair<std::string, std::vector<int>> files[] = {
      {"A,B\nx,y\n\nz,w\n", {1, 2, 4}}, {"A,B\r\nx,y\r\n\r\nz,w", {1, 2, 4}},
      {"A,B\rx,y\r\rz,w\r", {1, 2, 4}}, {"A,B\r\n\"x\r\nx\",y\r\n\"z\rz\nz\",w\r\nq,r\r\n", {1, 2, 4, 7}},
      {"\xEF\xBB\xBF\"A\",B\n", {1}},
  };
  for (const auto& [bytes, lines] : files) {
    CsvReader reader(bytes, CsvReader::Separator::comma);
    std::vector<int> read;
    for (std::vector<std::string> row; reader.next(row);) read.push_back(reader.line());
    EXPECT_EQ(read, lines) << bytes;
    // The loop ends both at the end of the text and at an error, so only this tells that the whole
    // file was read.
    EXPECT_FALSE(reader.problem());
  }
  // With tabs a double quote is an ordinary character. Were it taken as an opening quote, the
  // field would swallow the tab and the line end and never close.
  CsvReader tabs("A\tB\n\"x\t y \n", CsvReader::Separator::tab);
  std::vector<std::string> row;
  ASSERT_TRUE(tabs.next(row));
  ASSERT_TRUE(tabs.next(row));
  EXPECT_EQ(row, (std::vector<std::string>{"\"x", " y "})) << "no quoting, blanks kept";
}

// Both notations round once, from the full value: 1.249 gives 12, not 1.25 and then 13. A tenth is
// six minutes, so 0:03 is half a tenth and goes up to 1, while 0:02 stays 0. Empty text is zero
// hours, since exports leave unused columns blank. Minutes need two digits below 60, and a sign or
// a decimal comma makes the text no figure.
TEST(ImportMapping, HoursAreWholeTenthsRoundedHalfUp) {
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"1.2", 12},
      {"1.25", 13},
      {"1.249", 12},
      {"1.05", 11},
      {".5", 5},
      {"2", 20},
      {"", 0},
      {"0:00", 0},
      {"0:02", 0},
      {"0:03", 1},
      {"1:03", 11},
      {"1:05", 11},
      {"1:59", 20},
      {"6249.9", 62499},
      {"1:60", std::nullopt},
      {"1:5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"-0.5", std::nullopt},
      {".", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const auto& [text, tenths] : cases) EXPECT_EQ(tenthsOfHours(text), tenths) << text;
}

// The record's date has a two-digit year, so 1937 and 2037 would both be written 37. Years outside
// the window must be refused, or they would come back as a different century. The cases hold both
// edge days of the window, the ends of short months, a leap day, and a time of day after the date,
// which is dropped.
TEST(ImportMapping, DatesInTheUsualFormsWithinTheWindow) {
  const CenturyWindow window = CenturyWindow::around("01-03-27");
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"2026-07-04", "07-04-26"},   {"2026-07-04T09:30:00", "07-04-26"}, {"7/4/2026", "07-04-26"},
      {"07/04/26", "07-04-26"},     {"07-04-2026", "07-04-26"},          {"07-04-26", "07-04-26"},
      {"1938-01-01", "01-01-38"},   {"2037-12-31", "12-31-37"},          {"2024-02-29", "02-29-24"},
      {"2026-01-31", "01-31-26"},   {"2026-04-30", "04-30-26"},          {"1937-12-31", std::nullopt},
      {"2038-01-01", std::nullopt}, {"2026-00-10", std::nullopt},        {"2026-13-01", std::nullopt},
      {"2026-01-00", std::nullopt}, {"2026-01-32", std::nullopt},        {"2026-06-31", std::nullopt},
      {"2026/07/04", std::nullopt}, {"4.7.2026", std::nullopt},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(logbookDate(text, window), date) << text;
}

// A character the code page lacks becomes its nearest plain form, which may be longer than one
// character: the euro sign turns into EUR. One with no such form becomes a single question mark,
// though it takes four bytes in UTF-8. Broken UTF-8 gives no text at all, so the caller can refuse
// the flight.
TEST(ImportMapping, Cp437TextTransliteratesWhatTheCodePageLacks) {
  EXPECT_EQ(cp437FromUtf8("CAF\xC3\xA9 \xC2\xA3"), "CAF\x82 \x9C");
  EXPECT_EQ(cp437FromUtf8("\xC5\x90 \xE2\x80\x93 \xE2\x80\x9CQ\xE2\x80\x9D \xE2\x82\xAC \xF0\x9F\x9B\xA9"),
            "O - \"Q\" EUR ?");
  EXPECT_EQ(cp437FromUtf8("\xE2\x97\x8B"), "\x09") << "the glyph of a stored tab reads back as the tab";
  EXPECT_FALSE(cp437FromUtf8("\xC3"));
  EXPECT_FALSE(cp437FromUtf8("\xC0\xAF")) << "an overlong form";
  // The log separates codes and remarks by commas, so a comma inside a remark would split the
  // record; it becomes a blank, as do the double quote and the tab. Leading blanks are dropped.
  EXPECT_EQ(loggedRemarks("  A,B\"C\tD").text, "A B C D");
}

}  // namespace
}  // namespace logbook::csv
