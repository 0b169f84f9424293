/*
 * Tests the exporter's building blocks in memory, without running the program or touching a file.
 * Flights start as stored records from loggedFlight, pass through decodeReportFlight and
 * exportedFlight, and end in one of three layout functions that return a whole CSV text. The early
 * tests cover field quoting and the facts taken from a flight: tail number, model, route, date and
 * category. The later ones split each layout's text into rows with lines and compare them
 * literally, so a change of column order, padding or number format shows up here.
 */
#include "logbook/csv/csv_layouts.h"

#include <gtest/gtest.h>

#include "logbook/csv/csv_text.h"
#include "logbook/csv/exported_flight.h"
#include "logbook/csv/foreflight_template.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/text/csv_fields.h"

namespace logbook::csv {
namespace {

using logbook::testing::loggedFlight;

// A comma, a quote or a line break calls for quoting, and inner quotes are doubled; leading and
// trailing blanks alone do not.
TEST(CsvText, QuotesOnlyWhatNeedsIt) {
  const std::pair<std::string, std::string> cases[] = {{"KDEN-KCOS", "KDEN-KCOS"},
                                                       {"", ""},
                                                       {" LEADING BLANK ", " LEADING BLANK "},
                                                       {"A,B", "\"A,B\""},
                                                       {"SAY \"AGAIN\"", "\"SAY \"\"AGAIN\"\"\""},
                                                       {"TWO\r\nLINES", "\"TWO\r\nLINES\""}};
  for (const auto& [text, field] : cases) EXPECT_EQ(suite::csvField(text), field) << text;
  EXPECT_EQ(suite::csvField("KDEN", suite::CsvQuoting::always), "\"KDEN\"");
  EXPECT_EQ(suite::csvField("", suite::CsvQuoting::always), "\"\"");
  // Two fields in a row four wide get two empty ones added, and the row ends in CR LF.
  EXPECT_EQ(csvRow({"A", "B,C"}, 4), "A,\"B,C\",,\r\n");
  EXPECT_EQ(tenthsText(44), "4.4");
  EXPECT_EQ(tenthsText(0), "0.0");
  EXPECT_EQ(tenthsText(62499), "6249.9");
}

TEST(ExportedFlight, TailNumberModelAndRouteComeFromTheTexts) {
  // The first word is the tail number and the rest the model. Blanks around both are dropped but
  // one inside the model stays, and CP437 letters come out as UTF-8, so \x82 becomes \xC3\xA9.
  const std::pair<std::string, AircraftIdentity> names[] = {
      {"N4455Q C172", {"N4455Q", "C172"}},
      {"N4455Q", {"N4455Q", ""}},
      {"  N733TW  CESSNA 210  ", {"N733TW", "CESSNA 210"}},
      {"", {"", ""}},
      {"D-EFGH R\x82MY", {"D-EFGH", "R\xC3\xA9MY"}},
  };
  for (const auto& [name, identity] : names) EXPECT_EQ(aircraftIdentity(name), identity) << name;

  // Only the first word of the remarks can be a route, after an optional @. It needs at least two
  // points joined by hyphens: KLMO alone is none, and "DEN- COS" fails because nothing follows the
  // hyphen within the word. Digits are allowed, as in 1V6, but the short parts of 2-3 and the
  // words of TOUCH-AND-GO are not taken for airports.
  const std::pair<std::string, std::vector<std::string>> routes[] = {
      {"DEN-COS", {"DEN", "COS"}},
      {"@KDEN-KASE CLIENT MEETING", {"KDEN", "KASE"}},
      {"KAPA-1V6-KAPA", {"KAPA", "1V6", "KAPA"}},
      {"KLMO AEROBATIC LESSON", {}},
      {"2-3 HOURS OF PATTERN WORK", {}},
      {"DEN- COS", {}},
      {"TOUCH-AND-GO", {}},
      {"", {}},
  };
  for (const auto& [remarks, points] : routes) {
    const std::optional<FlightRoute> route = routeOf(remarks);
    // A missing route is compared as an empty list, so one table serves both outcomes.
    EXPECT_EQ(route ? route->points : std::vector<std::string>{}, points) << remarks;
  }
}

TEST(ExportedFlight, AFlightCodeThatGivesNoDateIsNoFlight) {
  ReportFlight flight = decodeReportFlight(loggedFlight("05-05-98", 1, {.sel = 1.0F}));
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  // The untouched flight must export first; that shows the later refusals come from the changed
  // date and not from some other part of the record.
  EXPECT_EQ(exportedFlight(flight, "N1 C152", century)->date, "1998-05-05");
  flight.date.month = 0;
  EXPECT_FALSE(exportedFlight(flight, "N1 C152", century));
  // Month and day are each within their usual range here, so only a check against the length of
  // the month can refuse February 31.
  flight.date = {2, 31, 104, "02-31-04"};
  EXPECT_FALSE(exportedFlight(flight, "N1 C152", century));
}

TEST(ExportedFlight, EveryDayOfTheMonthIsACalendarDateAndNoOther) {
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  const std::pair<int, bool> days[] = {{0, false}, {1, true}, {30, true}, {31, true}, {32, false}};
  for (const auto& [day, accepted] : days) {
    ReportFlight flight = decodeReportFlight(loggedFlight("01-01-26", 1, {.sel = 1.0F}));
    // The day is set after decoding, which lets the test reach 0 and 32 without building a stored
    // record for them.
    flight.date.day = day;
    const std::optional<ExportedFlight> exported = exportedFlight(flight, "N1 C152", century);
    EXPECT_EQ(exported.has_value(), accepted) << "day " << day;
    // Only an accepted day has a date to compare. twoDigits supplies the leading zero, so day 1
    // must read 2026-01-01.
    if (exported) {
      EXPECT_EQ(exported->date, "2026-01-" + twoDigits(day));
    }
  }
}

TEST(ExportedFlight, TheCategoryOfMostHoursSelOnATieAndMelOverOther) {
  // Pairs the hours of one flight with the category it must be given.
  struct Tie {
    testing::StoredHours hours;
    HourColumn category;
  };
  // A later category wins only with strictly more hours, in the order SEL, MEL, OTHER. MEL at 1.0
  // beats SEL at 0.9, but equal hours stay with the earlier one, and a flight with no hours at all
  // counts as SEL.
  const Tie ties[] = {
      {{.sel = 1.0F, .mel = 1.0F}, kSel},
      {{.sel = 1.0F, .other = 1.0F}, kSel},
      {{.mel = 1.0F, .other = 1.0F}, kMel},
      {{.sel = 1.0F, .mel = 1.0F, .other = 1.0F}, kSel},
      {{.sel = 0.9F, .mel = 1.0F}, kMel},
      {{.mel = 0.9F, .other = 1.0F}, kOther},
      {{}, kSel},
  };
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  for (const Tie& tie : ties) {
    const ReportFlight flight = decodeReportFlight(loggedFlight("01-01-26", 1, tie.hours));
    EXPECT_EQ(exportedFlight(flight, "N1", century)->category, tie.category)
        << tie.hours.sel << " " << tie.hours.mel << " " << tie.hours.other;
  }
}

// Sample data shared by the layout tests, whose expected rows depend on these exact numbers. The
// first flight leaves 0.5 night and 0.3 IFR, and its remark holds both quotes and a comma to force
// quoting. The second has no PIC, so all 2.0 hours are dual, and its @ is followed by no route.
// Both optionals are dereferenced unchecked, so the dates must stay valid.
std::vector<ExportedFlight> twoFlights() {
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  const ReportFlight single = decodeReportFlight(loggedFlight(
      "05-05-98", 1, {.sel = 1.5F, .day = 1.0F, .vfr = 1.2F, .pic = 1.5F}, "KDEN-KCOS-KPUB \"FIRST\", SOLO"));
  const ReportFlight twin = decodeReportFlight(
      loggedFlight("09-10-00", 2, {.mel = 2.0F, .day = 2.0F, .vfr = 2.0F, .pic = 0.0F}, "@TWIN TRAINING"));
  return {*exportedFlight(single, "N4455Q C172", century), *exportedFlight(twin, "N55PA PA34", century)};
}

// Splits at CR LF only, so a bare LF stays inside a row and fails the comparison. It knows nothing
// of quoting, so a remark with a line break would be cut in two.
std::vector<std::string> lines(const std::string& csv) {
  std::vector<std::string> result;
  std::size_t from = 0;
  for (std::size_t end; (end = csv.find("\r\n", from)) != std::string::npos; from = end + 2) {
    result.push_back(csv.substr(from, end - from));
  }
  // After the last CR LF nothing may be left over; an unfinished row would otherwise be dropped
  // without notice.
  EXPECT_EQ(from, csv.size()) << "a row without CR LF";
  return result;
}

TEST(MyFlightbookLayout, OneRowAFlightUnderTheImportersColumnNames) {
  // The choice of IFR column changes only the header's name. The rows must be the same in both
  // rounds, with the 0.3 in the same place.
  for (IfrColumn ifr : {IfrColumn::actual, IfrColumn::simulated}) {
    const std::vector<std::string> rows = lines(myFlightbookCsv(twoFlights(), ifr));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0], std::string("Date,Tail Number,Model,Total Flight Time,PIC,Dual Received,Night,") +
                           (ifr == IfrColumn::actual ? "IMC" : "Simulated Instrument") +
                           ",Route,Comments,Alternate Cat/Class");
    EXPECT_EQ(rows[1],
              "1998-05-05,N4455Q,C172,1.5,1.5,0.0,0.5,0.3,KDEN-KCOS-KPUB,"
              "\"KDEN-KCOS-KPUB \"\"FIRST\"\", SOLO\",");
    // The empty route still takes its place between two commas. The 2 in the last column appears
    // for the MEL flight, while the SEL flight's row ends in a bare comma.
    EXPECT_EQ(rows[2], "2000-09-10,N55PA,PA34,2.0,0.0,2.0,0.0,0.0,,@TWIN TRAINING,2");
  }
}

// Unlike the other layouts, this one keeps the aircraft name whole, gives the slot, and spreads
// the hours over SEL, MEL and OTHER instead of one total.
TEST(SuiteLayout, EveryFieldOfTheRecordUnderItsColumn) {
  const std::vector<std::string> rows = lines(suiteCsv(twoFlights()));
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0], "Date,Slot,Aircraft,SEL,MEL,OTHER,DAY,NIGHT,VFR,IFR,PIC,DUAL,Remarks");
  EXPECT_EQ(rows[1],
            "1998-05-05,1,N4455Q C172,1.5,0.0,0.0,1.0,0.5,1.2,0.3,1.5,0.0,"
            "\"KDEN-KCOS-KPUB \"\"FIRST\"\", SOLO\"");
  EXPECT_EQ(rows[2], "2000-09-10,2,N55PA PA34,0.0,2.0,0.0,2.0,0.0,2.0,0.0,0.0,2.0,@TWIN TRAINING");
}

TEST(ForeFlightLayout, TheAircraftClassIsTheCategoryOfMostHoursSingleEngineOnATie) {
  const CenturyWindow century = CenturyWindow::around("12-25-26");
  // Exports the given flights under one aircraft and returns the class of that aircraft. All of
  // them share the name N1, so the table has a single entry, at row 5 after the title, a blank
  // row, the table name, the types and the headers.
  const auto classOf = [&](const std::vector<testing::StoredHours>& flights) {
    std::vector<ExportedFlight> exported;
    for (const testing::StoredHours& hours : flights) {
      exported.push_back(
          *exportedFlight(decodeReportFlight(loggedFlight("01-01-26", 1, hours)), "N1", century));
    }
    std::string row = lines(foreFlightCsv(exported, IfrColumn::actual))[5];
    // Each pass cuts off one leading field with its comma. Cutting at plain commas works because
    // no field before the class is quoted.
    for (int field = 0; field < kCategoryClass; ++field) row.erase(0, row.find(',') + 1);
    return row.substr(0, row.find(','));
  };
  // Hours are summed over the aircraft's flights before they are compared: 1.0 against 1.0 stays
  // single-engine, while a tenth more MEL changes the class. When OTHER leads, the class is left
  // empty.
  EXPECT_EQ(classOf({{.sel = 1.0F}, {.mel = 1.0F}}), "airplane_single_engine_land");
  EXPECT_EQ(classOf({{.sel = 1.0F}, {.mel = 1.1F}}), "airplane_multi_engine_land");
  EXPECT_EQ(classOf({{.mel = 1.0F}, {.other = 1.0F}}), "airplane_multi_engine_land");
  EXPECT_EQ(classOf({{.sel = 1.0F}, {.other = 1.1F}}), "");
  EXPECT_EQ(classOf({{.sel = 1.0F}, {.other = 1.0F}}), "airplane_single_engine_land");
}

// The rows of ForeFlight's published logbook import template, as a pilot
// downloads it, filled to the 79 columns of its Flights Table.
std::string templateRow(const std::string& text) {
  // Text without a comma is already one field, so an empty text gets 78 commas. The text may not
  // have more than 79 fields, since the unsigned subtraction below would wrap around.
  std::size_t fields = 1;
  bool quoted = false;
  for (const char c : text) {
    // A doubled quote flips the flag twice and leaves it as it was, so the comma after ""FIRST""
    // still counts as part of the remark.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++fields;
  }
  return text + std::string(79 - fields, ',');
}

TEST(ForeFlightLayout, FollowsTheImportTemplateLineByLine) {
  const std::vector<std::string> rows = lines(foreFlightCsv(twoFlights(), IfrColumn::simulated));
  // The type and header rows of the Flights Table fill all 79 columns themselves and are written
  // without templateRow. In the first flight, KDEN and KPUB are From and To and KCOS is the Route;
  // the 0.3 sits under SimulatedInstrument. The word SOLO in the remark does not fill the Solo
  // column.
  const std::vector<std::string> expected = {
      templateRow("ForeFlight Logbook Import ,This row is required for importing into ForeFlight. "
                  "Do not delete or modify. "),
      templateRow(""),
      templateRow("Aircraft Table"),
      templateRow("Text,Text,Text,YYYY,Text,Text,Text,Text,Text,Boolean,Boolean,Boolean,Boolean,Text,Text,"
                  "Boolean,Boolean,Boolean"),
      templateRow("AircraftID,equipType,TypeCode,Year,Make,Model,GearType,EngineType,Category/Class,"
                  "complexAircraft,highPerformance,pressurized,taa,equipType (EASA),Category/Class (EASA),"
                  "complexAircraft (EASA),multiPilot (EASA),sphp (EASA)"),
      templateRow("N4455Q,aircraft,,,,C172,,,airplane_single_engine_land"),
      templateRow("N55PA,aircraft,,,,PA34,,,airplane_multi_engine_land"),
      templateRow(""),
      templateRow(
          "Flights Table,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,#;type;runway;airport;comments,,,,,,,,,,,"
          "name;role;email;phone"),
      "Date,Text,Text,Text,Text,HH:MM,HH:MM,HH:MM,HH:MM,HH:MM,HH:MM,Decimal or HH:MM,Decimal or HH:MM,"
      "Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,"
      "Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Number,Decimal,Number,Number,Number,Number,Number,"
      "Number,Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Decimal,Decimal,Decimal,"
      "Decimal,Number,Packed Detail,Packed Detail,Packed Detail,Packed Detail,Packed Detail,Packed Detail,"
      "Decimal or HH:MM,Decimal or HH:MM,Decimal or HH:MM,Text,Text,Packed Detail,Packed Detail,Packed "
      "Detail,"
      "Packed Detail,Packed Detail,Packed Detail,Text,Boolean,Boolean,Boolean,Boolean,Boolean,Text,Decimal,"
      "Decimal or HH:MM,Number,Date,DateTime,Boolean,Number,Number,Number,Number,Number,Number,Boolean,"
      "Boolean,Boolean,Boolean",
      "Date,AircraftID,From,To,Route,TimeOut,TimeOff,TimeOn,TimeIn,OnDuty,OffDuty,TotalTime,PIC,SIC,Night,"
      "Solo,"
      "CrossCountry,PICUS,MultiPilot,IFR,Examiner,NVG,NVGOps,Distance,Takeoff Day,Takeoff Night,"
      "Landing Full-Stop Day,Landing Full-Stop Night,Landing Touch-and-Go Day,Landing Touch-and-Go Night,"
      "ActualInstrument,SimulatedInstrument,GroundTraining,GroundTrainingGiven,HobbsStart,HobbsEnd,TachStart,"
      "TachEnd,Holds,Approach1,Approach2,Approach3,Approach4,Approach5,Approach6,DualGiven,DualReceived,"
      "SimulatedFlight,InstructorName,InstructorComments,Person1,Person2,Person3,Person4,Person5,Person6,"
      "PilotComments,Flight Review,IPC,Checkride,FAA 61.58,NVG Proficiency,[Text]CustomFieldName,"
      "[Numeric]CustomFieldName,[Hours]CustomFieldName,[Counter]CustomFieldName,[Date]CustomFieldName,"
      "[DateTime]CustomFieldName,[Toggle]CustomFieldName,Takeoff Day Towered,Takeoff Night Towered,"
      "Landing Full-Stop Day Towered,Landing Touch-and-Go Day Towered,Landing Full-Stop Night Towered,"
      "Landing Touch-and-Go Night Towered,Initial Check (EASA),Proficiency Check (EASA),"
      "IR Proficiency Check (EASA),Refresher Training (EASA)",
      templateRow("1998-05-05,N4455Q,KDEN,KPUB,KCOS,,,,,,,1.5,1.5,,0.5,,,,,,,,,,,,,,,,,0.3,,,,,,,,,,,,,,,0.0,"
                  ",,,,,,,,,"
                  "\"KDEN-KCOS-KPUB \"\"FIRST\"\", SOLO\""),
      templateRow("2000-09-10,N55PA,,,,,,,,,,2.0,0.0,,0.0,,,,,,,,,,,,,,,,,0.0,,,,,,,,,,,,,,,2.0,,,,,,,,,,"
                  "@TWIN TRAINING"),
  };
  // Fatal on purpose: the loop indexes expected by the row count, so the two sizes must agree
  // before it starts.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace logbook::csv
