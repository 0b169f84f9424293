/*
 * Runs the built avplcsv program from end to end, through the shell, on a small logbook written to
 * a temporary directory. The fixture lays down state.ini, pl.dat and pllog.dat, runExport starts
 * the program there and collects its exit status and stderr, and readBack parses the CSV with
 * Python, so that the output is judged by a reader other than the suite's own. Hour columns are
 * added up and compared with the TOTALS that the printed report gives for the same flights. The
 * remaining tests cover a damaged log and output names that would hit the logbook's own files.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logbook/model/report_lines.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/text/cp437.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
using suite::testing::fileBytes;
using suite::testing::TempDirectory;
using testing::loggedFlight;

// The order is the slot order, and the flights refer to slots counted from 1: slot 2 is N55PA.
// N12AB has no second word, which gives the case of an empty model.
const std::vector<std::string> kAircraft = {"N4455Q C172", "N55PA PA34", "N12AB", "N99 GLIDER ASK21"};

// A remark of 40 characters with CP437 letters, no comma and no quote.
const std::string kCp437Remark =
    "KBJC CAF\x82 \x9C"
    "5 NIGHT STRA\xE1"
    "E TOUCH AND GOES";

// The flights the export must carry whole: a first character that is a tab
// (09-10-00), a blank as the last character (PIC 3.2), 4.4 hours, years 00
// and 98 on a suite date of 2026, MEL, OTHER, business and a CP437 remark.
const std::vector<FlightRecord> kFlights = {
    loggedFlight("09-10-00", 1, {.sel = 1.2F, .day = 1.2F, .vfr = 1.2F, .pic = 1.2F}, "KDEN-KCOS"),
    loggedFlight("03-04-01", 1, {.sel = 3.2F, .day = 3.2F, .vfr = 3.2F, .pic = 3.2F}, "KAPA-KPUB-KAPA"),
    loggedFlight("11-20-25", 1, {.sel = 4.4F, .day = 4.0F, .vfr = 3.0F, .pic = 4.4F}, "LONG TRIP"),
    loggedFlight("05-05-98", 2, {.mel = 2.0F, .day = 1.5F, .vfr = 2.0F, .pic = 1.0F}, "@KDEN-KASE CLIENT"),
    loggedFlight("07-04-26", 4, {.other = 1.5F, .day = 1.5F, .vfr = 1.5F, .pic = 1.5F}, "SOARING"),
    loggedFlight("12-24-26", 3, {.sel = 0.9F, .day = 0.0F, .vfr = 0.9F, .pic = 0.9F}, kCp437Remark),
};

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A status of -1 stands for a run that did not end by a normal exit, so it can't be mistaken for
// one of the program's own codes.
struct ExportRun {
  int status = -1;
  std::string errors;
};

ExportRun runExport(const fs::path& dir, const std::string& arguments) {
  // The cd makes relative names in the arguments, such as out.csv, land in the test directory. The
  // arguments go to the shell unquoted, so a test can also pass a redirection like ">ff.csv".
  const std::string command =
      "cd '" + dir.string() + "' && '" SUITE_BIN_DIR "/avplcsv' state.ini " + arguments + " 2>errors.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so the code has to be taken out with
  // WEXITSTATUS, which only has meaning after a normal exit.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(dir / "errors.txt")};
}

// The rows of a CSV file as Python's csv module reads them, strictly.
std::vector<std::vector<std::string>> readBack(const fs::path& file) {
  // newline='' hands the line ends to the csv module untouched, and strict=True turns malformed
  // quoting into an exception and so a nonzero exit. Fields are joined with \x1f because commas
  // may occur inside them. A field holding a line break would come back as two rows.
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for row in csv.reader(f, strict=True):\n"
      "        sys.stdout.write('\\x1f'.join(row) + '\\n')\n";
  writeFile(file.parent_path() / "read.py", script);
  const fs::path rows = file.parent_path() / "rows.txt";
  const std::string command = "python3 '" + (file.parent_path() / "read.py").string() + "' '" +
                              file.string() + "' >'" + rows.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "Python could not read " << file;
  std::vector<std::vector<std::string>> result;
  std::ifstream in(rows, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Starting with one empty field makes n separators give n + 1 fields, so an empty last column
    // is kept and still counts.
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == '\x1f') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    result.push_back(fields);
  }
  return result;
}

// Whole tenths add up without the drift of binary fractions: "4.4" becomes 44. std::stod skips
// leading blanks, so the padded columns of the report can be passed as they are.
int tenths(const std::string& hours) { return static_cast<int>(std::lround(std::stod(hours) * 10)); }

// The ten TOTALS of the printed report for the same flights.
std::array<int, kHourColumns> reportTotals() {
  // Entry 0 stays empty, because the slots count from 1.
  std::array<std::string, 31> aircraft;
  for (std::size_t i = 0; i < kAircraft.size(); ++i) aircraft[i + 1] = kAircraft[i];
  testing::Printout printout(aircraft);
  printout.flights(kFlights);
  const std::string end = printout.end();
  // The 10 skips "TOTALS" and its two CR LF pairs (6 + 4 characters). The 70 characters after it
  // are ten columns of 7, so column 3 starts at character 21.
  const std::string line = end.substr(end.find("TOTALS\r\n\r\n") + 10, 70);
  std::array<int, kHourColumns> totals{};
  for (int column = 0; column < kHourColumns; ++column) totals[column] = tenths(line.substr(column * 7, 7));
  return totals;
}

// Googletest builds a new fixture for each test, so a test may rewrite or rename the logbook's
// files without disturbing the others.
class AvplcsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avplcsv"}, {"python3"});
    // The suite date settles the century of the two-digit years: with 12-25-26, year 98 is
    // exported as 1998 and 26 as 2026.
    writeFile(dir.path() / "state.ini",
              suite::testing::stateFileText({.aircraft = kAircraft, .suiteDate = "12-25-26"}));
    writeFile(dir.path() / "pl.dat", profileBytes(testing::sampleProfile()));
    writeFile(dir.path() / "pllog.dat", testing::flightLogBytes(kFlights));
  }
  TempDirectory dir;
};

TEST_F(AvplcsvTest, MyFlightbookRowsReadBackWithTheReportsTotals) {
  // These three checks guard the test data itself, so that an edit can't silently drop the awkward
  // cases. The remark's literal is split after \x9C and \xE1 because the 5 and the E that follow
  // are hex digits and would be read as part of the escape.
  EXPECT_EQ(kCp437Remark.size(), 40U);
  EXPECT_EQ(kFlights[0].flightCode[0], '\t');
  EXPECT_EQ(kFlights[1].flightCode.back(), ' ');
  const ExportRun run = runExport(dir.path(), "-o out.csv");
  EXPECT_EQ(run.status, 0) << run.errors;
  // Messages go to stderr, which keeps stdout free for the CSV when no -o is given.
  EXPECT_NE(run.errors.find("avplcsv: 6 flight(s) written.\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Carried forward"), std::string::npos) << run.errors;

  const std::string bytes = fileBytes(dir.path() / "out.csv");
  // Checked on the raw bytes, since Python's reader accepts a bare LF as well and would hide a
  // missing CR.
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line end without CR at " << at;
  }
  const auto rows = readBack(dir.path() / "out.csv");
  ASSERT_EQ(rows.size(), 7U);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Date", "Tail Number", "Model", "Total Flight Time", "PIC",
                                               "Dual Received", "Night", "IMC", "Route", "Comments",
                                               "Alternate Cat/Class"}));
  // Night, IMC and dual are what day, VFR and PIC leave of the total. LONG TRIP has 4.4 hours with
  // 4.0 day and 3.0 VFR, hence 0.4 night and 1.4 IMC; the MEL flight has 2.0 with 1.0 PIC, hence
  // 1.0 dual.
  const std::vector<std::vector<std::string>> expected = {
      {"2000-09-10", "N4455Q", "C172", "1.2", "1.2", "0.0", "0.0", "0.0", "KDEN-KCOS", "KDEN-KCOS", ""},
      {"2001-03-04", "N4455Q", "C172", "3.2", "3.2", "0.0", "0.0", "0.0", "KAPA-KPUB-KAPA", "KAPA-KPUB-KAPA",
       ""},
      {"2025-11-20", "N4455Q", "C172", "4.4", "4.4", "0.0", "0.4", "1.4", "", "LONG TRIP", ""},
      {"1998-05-05", "N55PA", "PA34", "2.0", "1.0", "1.0", "0.5", "0.0", "KDEN-KASE", "@KDEN-KASE CLIENT",
       "2"},
      {"2026-07-04", "N99", "GLIDER ASK21", "1.5", "1.5", "0.0", "0.0", "0.0", "", "SOARING", ""},
      {"2026-12-24", "N12AB", "", "0.9", "0.9", "0.0", "0.9", "0.0", "",
       "KBJC CAF\xC3\xA9 \xC2\xA3"
       "5 NIGHT STRA\xC3\x9F"
       "E TOUCH AND GOES",
       ""},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 1], expected[i]) << "flight " << i + 1;
  EXPECT_EQ(rows[6][9], suite::utf8FromCp437(kCp437Remark));

  const std::array<int, kHourColumns> totals = reportTotals();
  // Each pair ties a CSV field to its report column. The total, for example, is 12 + 32 + 44 + 20
  // + 15 + 9 = 132 tenths on both sides.
  const std::pair<int, HourColumn> sums[] = {{3, kTotal}, {4, kPic}, {5, kDual}, {6, kNight}, {7, kIfr}};
  for (const auto& [field, column] : sums) {
    int sum = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) sum += tenths(rows[i][static_cast<std::size_t>(field)]);
    EXPECT_EQ(sum, totals[column]) << rows[0][static_cast<std::size_t>(field)];
  }
}

TEST_F(AvplcsvTest, ForeFlightTablesHoldTheAircraftAndEveryFlight) {
  const ExportRun run = runExport(dir.path(), "--format foreflight --ifr simulated >ff.csv");
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto rows = readBack(dir.path() / "ff.csv");
  for (const auto& row : rows) EXPECT_EQ(row.size(), 79U);
  // Thirteen rows come before the first flight, and six flights follow. The assertion keeps the
  // fixed row numbers below within range.
  ASSERT_GE(rows.size(), 19U);
  EXPECT_EQ(rows[2][0], "Aircraft Table");
  // Aircraft appear in the order the log first uses them, not by slot: the flights run through
  // slots 1, 1, 1, 2, 4, 3, so N99 precedes N12AB. N99 has only OTHER hours and gets no class.
  const std::vector<std::pair<std::string, std::string>> aircraft = {
      {"N4455Q", "airplane_single_engine_land"},
      {"N55PA", "airplane_multi_engine_land"},
      {"N99", ""},
      {"N12AB", "airplane_single_engine_land"}};
  for (std::size_t i = 0; i < aircraft.size(); ++i) {
    EXPECT_EQ(rows[5 + i][0], aircraft[i].first);
    EXPECT_EQ(rows[5 + i][8], aircraft[i].second) << aircraft[i].first;
  }
  EXPECT_EQ(rows[10][0], "Flights Table");
  const auto& headers = rows[12];
  ASSERT_EQ(headers[11], "TotalTime");
  ASSERT_EQ(headers[31], "SimulatedInstrument");
  const std::array<int, kHourColumns> totals = reportTotals();
  int total = 0;
  int simulated = 0;
  for (std::size_t i = 13; i < rows.size(); ++i) {
    total += tenths(rows[i][11]);
    simulated += tenths(rows[i][31]);
    EXPECT_EQ(rows[i][30], "") << "actual instrument stays empty";
  }
  EXPECT_EQ(rows.size(), 13U + kFlights.size());
  EXPECT_EQ(total, totals[kTotal]);
  EXPECT_EQ(simulated, totals[kIfr]);
  EXPECT_EQ(rows[13][0], "2000-09-10");
  // From and To are the ends of KAPA-KPUB-KAPA, and Route keeps only the point between them.
  EXPECT_EQ(rows[14][2], "KAPA");
  EXPECT_EQ(rows[14][3], "KAPA");
  EXPECT_EQ(rows[14][4], "KPUB");
}

// A damaged log: the whole records are written, the others named, exit 1;
// the logbook's files are as they were.
TEST_F(AvplcsvTest, DamagedRecordsAreLeftOutAndTheStatusSaysSo) {
  // The addition is a seventh record whose code has 9 characters, then a lone tab that starts an
  // eighth record with no comma to end it.
  std::string log = testing::flightLogBytes(kFlights) + "SHORTCODE,X," + "\t";
  writeFile(dir.path() / "pllog.dat", log);
  const std::string profile = fileBytes(dir.path() / "pl.dat");
  const ExportRun run = runExport(dir.path(), "-o out.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.errors.find("avplcsv: pllog.dat: record 7 is damaged (its flight code is 9 characters, not 15); "
                      "it was left out\n"),
      std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("avplcsv: pllog.dat: the last record (record 8) is cut off"), std::string::npos);
  EXPECT_EQ(readBack(dir.path() / "out.csv").size(), 7U);
  EXPECT_EQ(fileBytes(dir.path() / "pllog.dat"), log);
  EXPECT_EQ(fileBytes(dir.path() / "pl.dat"), profile);

  // Status 2 marks a wrong argument, apart from the 1 of a run that met bad data.
  EXPECT_EQ(runExport(dir.path(), "--format xml").status, 2);
}

// The logbook looks its files up without regard to case, so an output name
// in any case of either file is the file itself, whatever case it has on disk.
TEST_F(AvplcsvTest, AnOutputNamedAsAFileOfTheLogbookInAnyCaseIsRefused) {
  const std::string names[] = {"pl.dat",    "PL.DAT",    "Pl.Dat",  "pllog.dat",
                               "PLLOG.DAT", "PlLog.dat", "./PL.DAT"};
  // The lower-case round must come first, because the renaming isn't undone.
  for (const bool upperCaseOnDisk : {false, true}) {
    if (upperCaseOnDisk) {
      fs::rename(dir.path() / "pl.dat", dir.path() / "PL.DAT");
      fs::rename(dir.path() / "pllog.dat", dir.path() / "PLLOG.DAT");
    }
    const std::string profile = fileBytes(dir.path() / (upperCaseOnDisk ? "PL.DAT" : "pl.dat"));
    const std::string log = fileBytes(dir.path() / (upperCaseOnDisk ? "PLLOG.DAT" : "pllog.dat"));
    for (const std::string& name : names) {
      SCOPED_TRACE(name +
                   (upperCaseOnDisk ? " beside PL.DAT and PLLOG.DAT" : " beside pl.dat and pllog.dat"));
      const ExportRun run = runExport(dir.path(), "-o " + name);
      EXPECT_EQ(run.status, 1);
      // The whole of stderr is compared, so a refused run may not report any flights as written;
      // the name is repeated just as it was typed.
      EXPECT_EQ(run.errors, "avplcsv: " + name + " is a file of the logbook; it is not overwritten\n");
      EXPECT_EQ(fileBytes(dir.path() / (upperCaseOnDisk ? "PL.DAT" : "pl.dat")), profile);
      EXPECT_EQ(fileBytes(dir.path() / (upperCaseOnDisk ? "PLLOG.DAT" : "pllog.dat")), log);
    }
  }
}

}  // namespace
}  // namespace logbook
