/*
 * Runs the built avplcsv program as a user would and judges it by its exit status, its messages
 * and the bytes of the logbook files it leaves. Each test puts a small logbook and a CSV file into
 * a temporary directory, imports, and compares the files with a copy taken before. The two sample
 * files describe the same three flights, 1.2, 0.5 and 2.0 hours, so the totals expected after an
 * import are the sample profile's plus 3.7 hours in all. The later tests look at the result
 * through the menu program and its printout, and kill the import at its system calls.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logbook/csv/foreflight_template.h"
#include "logbook/model/logbook_commit.h"
#include "logbook/model/profile.h"
#include "logbook/tests/sample_logbook.h"
#include "suite/host/io/file_lock.h"
#include "suite/program/suite_state.h"
#include "suite/text/formats.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/fault_injection.h"
#include "testing/e2e/menu_walks.h"
#include "testing/e2e/tmux_driver.h"

namespace logbook {
namespace {

namespace fs = std::filesystem;
using suite::testing::fileBytes;
using suite::testing::TempDirectory;

const std::string kAvplcsv = SUITE_BIN_DIR "/avplcsv";
// Four aircraft fill slots 1 to 4. The tests count on it: the next aircraft goes to slot 5, and 26
// of the 30 slots are free.
const std::vector<std::string> kAircraft = {"N4455Q C172", "N55PA PA34", "N12AB", "N733TW C210"};
// The files compared by default. filesIn returns their bytes in this order, and the round trip
// test writes them back by the same index.
const std::vector<std::string> kLogbookFiles = {"pl.dat", "pllog.dat", "state.ini"};

// Binary, so that the "\r\n" of the sample files stays as written. The stream is a temporary and
// closes at the end of the statement, so the bytes are in the file before a program is started on
// it.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A status of -1 means the program did not end by itself, for example because a signal ended it,
// and so differs from every exit status.
struct CsvRun {
  int status = -1;
  std::string out;
  std::string errors;
};

// avplcsv with arguments (the shell's words) in dir.
CsvRun avplcsv(const fs::path& dir, const std::string& arguments) {
  // The directory and the program are quoted for the shell, the arguments are not: the shell
  // splits them into words. Both outputs go to files in dir, whose names are not among
  // kLogbookFiles and so do not disturb a comparison.
  const std::string command =
      "cd '" + dir.string() + "' && '" + kAvplcsv + "' " + arguments + " >out.txt 2>errors.txt";
  const int status = std::system(command.c_str());
  // std::system gives a wait status and not the exit status itself, so it has to be taken apart
  // before a test can compare it with 0, 1 or 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileBytes(dir / "out.txt"),
          fileBytes(dir / "errors.txt")};
}

// The files of a logbook in a directory, by name.
std::vector<std::string> filesIn(const fs::path& dir, const std::vector<std::string>& names = kLogbookFiles) {
  std::vector<std::string> bytes;
  // An absent file is entered as "(none)", so a file that appears or vanishes shows up as a
  // difference too.
  for (const std::string& name : names)
    bytes.push_back(fs::exists(dir / name) ? fileBytes(dir / name) : "(none)");
  return bytes;
}

// MyFlightbook's CSV export with the columns its importer reads, and
// ForeFlight's template with its Aircraft Table and Flights Table: two SEL
// flights, one of them at night, and an MEL flight with dual received.
const std::string kMyFlightbookCsv =
    "Date,Tail Number,Model,Category/Class,Total Flight Time,PIC,Dual Received,Night,IMC,Simulated "
    "Instrument,Route,Comments\r\n"
    "11/20/2026,N4455Q,C172,ASEL,1.2,1.2,0,0.4,0,0,KAPA KCOS KAPA,FIRST LONG TRIP\r\n"
    "11/21/2026,N4455Q,C172,ASEL,0:30,0:30,0,0,0,0.3,,\"HOOD WORK, \"\"UNUSUAL\"\" ATTITUDES\"\r\n"
    "11/22/2026,N777MX,Baron 58,AMEL,2.0,0,2.0,0,0.5,0,KDEN KASE,MULTI CHECKOUT\r\n";

std::string foreFlightCsv() {
  // Pads a row with empty fields to the width of the template. The fields are joined without
  // quoting, so none may hold a comma or a quote; that is why the comment of the second flight is
  // plainer here than in the MyFlightbook file.
  const auto row = [](std::vector<std::string> fields) {
    std::string text;
    fields.resize(logbook::csv::kTemplateWidth);
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? "," : "") + fields[i];
    return text + "\r\n";
  };
  std::vector<std::string> flightHeaders = logbook::csv::kFlightHeaders;
  // Puts each value under its column by name, so a flight lists only what it has. A name has to be
  // one of flightHeaders, because the place found is used as an index without a check.
  const auto flight = [&](const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> values(flightHeaders.size());
    for (const auto& [name, value] : fields) {
      values[static_cast<std::size_t>(std::find(flightHeaders.begin(), flightHeaders.end(), name) -
                                      flightHeaders.begin())] = value;
    }
    return row(values);
  };
  // The order is the one the import walks through: the mark, the Aircraft Table with its types,
  // names and aircraft, then the Flights Table built the same way. The empty rows between have to
  // be passed over.
  return row(logbook::csv::kImportMark) + row({}) + row({"Aircraft Table"}) +
         row(logbook::csv::kAircraftTypes) + row(logbook::csv::kAircraftHeaders) +
         row({"N4455Q", "aircraft", "C172", "", "Cessna", "C172", "", "", "airplane_single_engine_land"}) +
         row({"N777MX", "aircraft", "BE58", "", "Beech", "Baron 58", "", "", "airplane_multi_engine_land"}) +
         row({}) + row({"Flights Table"}) + row(logbook::csv::kFlightTypes) + row(flightHeaders) +
         flight({{"Date", "2026-11-20"},
                 {"AircraftID", "N4455Q"},
                 {"From", "KAPA"},
                 {"Route", "KCOS"},
                 {"To", "KAPA"},
                 {"TotalTime", "1.2"},
                 {"PIC", "1.2"},
                 {"Night", "0.4"},
                 {"PilotComments", "FIRST LONG TRIP"}}) +
         flight({{"Date", "2026-11-21"},
                 {"AircraftID", "N4455Q"},
                 {"TotalTime", "0:30"},
                 {"PIC", "0:30"},
                 {"SimulatedInstrument", "0.3"},
                 {"PilotComments", "HOOD WORK"}}) +
         flight({{"Date", "2026-11-22"},
                 {"AircraftID", "N777MX"},
                 {"From", "KDEN"},
                 {"To", "KASE"},
                 {"TotalTime", "2.0"},
                 {"DualReceived", "2.0"},
                 {"ActualInstrument", "0.5"},
                 {"PilotComments", "MULTI CHECKOUT"}});
}

// A directory with a complete logbook: a list of four aircraft, the sample profile and a log of
// one flight, which the imported ones must leave in place.
class AvplcsvImportTest : public ::testing::Test {
 protected:
  // Writes every file anew, so a test can call it again to get back to the start between two
  // imports.
  void SetUp() override {
    suite::testing::requireEndToEnd({kAvplcsv, SUITE_BIN_DIR "/avpl-demo"}, {});
    // The suite date matters to the import: it sets the hundred years a flight's date may fall in,
    // 1937 to 2036 for this one.
    writeFile(dir.path() / "state.ini",
              suite::testing::stateFileText({.aircraft = kAircraft, .suiteDate = "12-25-26"}));
    writeFile(dir.path() / "pl.dat", profileBytes(testing::sampleProfile()));
    writeFile(dir.path() / "pllog.dat",
              testing::flightLogBytes({testing::loggedFlight(
                  "11-01-26", 1, {.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F}, "KAPA")}));
  }
  TempDirectory dir;
};

TEST_F(AvplcsvImportTest, TheDemoLogbookGoesOutAndBackInByteForByteThroughEachLayout) {
  // The fixture's log and profile go first, so that the demo program makes both itself.
  std::filesystem::remove(dir.path() / "pl.dat");
  std::filesystem::remove(dir.path() / "pllog.dat");
  ASSERT_EQ(std::system(("'" SUITE_BIN_DIR "/avpl-demo' '" + dir.path().string() + "' 12-25-26").c_str()), 0);
  const std::vector<std::string> original = filesIn(dir.path());
  // These are the layouts the export writes. LogTen is read only; asking the export for it is a
  // wrong command line, as a later test shows.
  for (const std::string format : {"suite", "myflightbook", "foreflight"}) {
    SCOPED_TRACE(format);
    const CsvRun exported = avplcsv(dir.path(), "state.ini --format " + format + " -o out.csv");
    ASSERT_EQ(exported.status, 0) << exported.errors;
    TempDirectory copy;
    // The copy begins with the demo's own files, so --replace has a log of 38 flights to replace
    // and has to arrive at the same bytes again.
    for (std::size_t k = 0; k < kLogbookFiles.size(); ++k)
      writeFile(copy.path() / kLogbookFiles[k], original[k]);
    writeFile(copy.path() / "in.csv", fileBytes(dir.path() / "out.csv"));
    // No --format is given, so the import has to know each layout by its header; the message
    // checked below names the one it found.
    const CsvRun imported = avplcsv(copy.path(), "--import in.csv state.ini --replace");
    ASSERT_EQ(imported.status, 0) << imported.errors;
    // Takes in state.ini as well: the aircraft of the file are all in the list already and none
    // may be added to it.
    EXPECT_EQ(filesIn(copy.path()), original);
    EXPECT_NE(imported.errors.find("38 flight(s) read (" + format + " layout), 38 make the log (it held 38)"),
              std::string::npos)
        << imported.errors;
  }
}

TEST_F(AvplcsvImportTest, TheServicesFilesAppendOnceAndTheSecondImportAddsNothing) {
  for (const auto& [name, file] :
       {std::pair<std::string, std::string>{"mfb.csv", kMyFlightbookCsv}, {"ff.csv", foreFlightCsv()}}) {
    SCOPED_TRACE(name);
    // The second file must not meet the flights of the first, which it would skip as already
    // there.
    SetUp();
    writeFile(dir.path() / name, file);
    const CsvRun first = avplcsv(dir.path(), "state.ini --import " + name);
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.errors.find("3 flight(s) read"), std::string::npos) << first.errors;
    EXPECT_NE(first.errors.find("3 added, 0 skipped"), std::string::npos) << first.errors;
    EXPECT_NE(first.errors.find("Aircraft N777MX "), std::string::npos) << first.errors;
    const std::vector<FlightRecord> log = parseFlightLog(fileBytes(dir.path() / "pllog.dat"));
    // The fixture's flight and the three of the file.
    ASSERT_EQ(log.size(), 4U);
    // The first imported flight, behind the fixture's at 0. The route is put in front of the
    // remark, and both files give the same text although one has a single route column and the
    // other has three.
    EXPECT_EQ(log[1].remarks, "KAPA-KCOS-KAPA FIRST LONG TRIP");
    // The byte holds the slot plus 50, so slot 5 is 55.
    EXPECT_EQ(static_cast<int>(log[3].flightCode[2]), 5 + 50) << "N777MX in the first free slot, 5";
    const std::string state = fileBytes(dir.path() / "state.ini");
    EXPECT_NE(state.find("aircraft.5=N777MX "), std::string::npos) << state;
    // Everything ahead of the new aircraft's line has to be as the fixture wrote it: both texts
    // are cut at the same place and compared.
    EXPECT_EQ(state.substr(0, state.find("aircraft.5")),
              suite::testing::stateFileText({.aircraft = kAircraft, .suiteDate = "12-25-26"})
                  .substr(0, state.find("aircraft.5")));
    const ProfileRead profile = parseProfile(fileBytes(dir.path() / "pl.dat"));
    ASSERT_TRUE(profile.profile);
    // 3.7 is 1.2 + 0.5 + 2.0, with "0:30" read as half an hour. It is added to the profile's
    // 130.5, so hours carried forward that no flight in the log accounts for are kept.
    EXPECT_FLOAT_EQ(profile.profile->hourTotals[kTotal], 130.5F + 3.7F);
    EXPECT_FLOAT_EQ(profile.profile->hourTotals[kMel], 10.0F + 2.0F);
    EXPECT_FLOAT_EQ(profile.profile->hourTotals[kDual], 5.0F + 2.0F);
    EXPECT_FLOAT_EQ(profile.profile->hourTotals[kNight], 20.0F + 0.4F);
    // Actual and simulated instrument time both count by default: 0.5 of the one and 0.3 of the
    // other make 0.8.
    EXPECT_FLOAT_EQ(profile.profile->hourTotals[kIfr], 30.0F + 0.8F);

    // Taken after the first import: the second has to recognise all three flights, end with status
    // 0 and leave the bytes alone, aircraft list included.
    const std::vector<std::string> after = filesIn(dir.path());
    const CsvRun second = avplcsv(dir.path(), "state.ini --import " + name);
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.errors.find("0 added, 3 skipped as already in the log"), std::string::npos)
        << second.errors;
    EXPECT_EQ(filesIn(dir.path()), after);
    // The lock file is gone once the import has ended.
    EXPECT_FALSE(fs::exists(dir.path() / "pl.lck"));
  }
}

// The report of a dry run is read from the standard output, while that of a real import is read
// from the error output in the tests above.
TEST_F(AvplcsvImportTest, ADryRunSaysWhatWouldHappenAndWritesNothing) {
  writeFile(dir.path() / "mfb.csv", kMyFlightbookCsv);
  const std::vector<std::string> before = filesIn(dir.path());
  const CsvRun run = avplcsv(dir.path(), "--dry-run --import mfb.csv state.ini");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(filesIn(dir.path()), before);
  EXPECT_NE(run.out.find("3 flight(s) read (myflightbook layout), 3 would be added, 0 skipped"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Aircraft N777MX Baron 58 would be added in slot 5.\n"), std::string::npos)
      << run.out;
  // SEL goes from 120.5 to 122.2 by the flights of 1.2 and 0.5 hours, and MEL from 10.0 to 12.0 by
  // the one of 2.0.
  EXPECT_NE(run.out.find("Totals after the import   122.2   12.0"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Dry run: nothing was written.\n"), std::string::npos) << run.out;
}

// Each refusal has to end with status 1, name its reason, and leave the logbook and the aircraft
// list byte for byte as they were, with no lock or intent file left behind.
TEST_F(AvplcsvImportTest, ARefusedImportLeavesEveryFileAsItWas) {
  // 31 tail numbers, none of them in the list, so they outnumber the 26 free slots as well as the
  // 30 there are in all.
  std::string thirtyOne = "Date,Tail Number,Total Flight Time\r\n";
  for (int k = 1; k <= 31; ++k) thirtyOne += "2026-01-01,N" + std::to_string(k) + "Z,1.0\r\n";
  // All 30 slots taken by tail numbers that the sample file does not use, so even its two aircraft
  // find no room.
  std::vector<std::string> fullList;
  for (int k = 1; k <= 30; ++k) fullList.push_back("N" + std::to_string(k) + "Q");
  // aircraft comes last and has a default, so that only the case with the full list needs to name
  // one.
  struct Refusal {
    const char* what;
    std::string file;
    std::string message;
    std::vector<std::string> aircraft = kAircraft;
  };
  const Refusal refusals[] = {
      {"more than 30 aircraft", thirtyOne,
       "in.csv: 31 aircraft are not in the suite's list and 26 of its 30 slots are free: N1Z"},
      {"the aircraft list full", kMyFlightbookCsv,
       "in.csv: 2 aircraft are not in the suite's list and 0 of its 30 slots are free: N4455Q, N777MX",
       fullList},
      {"a date outside the window", "Date,Tail Number,Total Flight Time\r\n2040-01-01,N4455Q,1.0\r\n",
       "avplcsv: in.csv:2: the date \"2040-01-01\" is outside the century window of the suite date (1937 to "
       "2036)\n"},
      {"a flight not in the pairs",
       "Date,Tail Number,Total Flight Time,Night\r\n2026-01-01,N4455Q,1.0,1.1\r\n",
       "avplcsv: in.csv:2: the night time 1.1 is above the total 1.0\n"},
      {"no layout the import knows", "When,Where\r\n",
       "avplcsv: in.csv:1: the header is none the import knows"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // Written anew for each case, because the list of the case before may be a different one.
    writeFile(dir.path() / "state.ini",
              suite::testing::stateFileText({.aircraft = refusal.aircraft, .suiteDate = "12-25-26"}));
    writeFile(dir.path() / "in.csv", refusal.file);
    // Read after the case's own state.ini is in place, so the comparison is with what the program
    // was given.
    const std::vector<std::string> before = filesIn(dir.path());
    const CsvRun run = avplcsv(dir.path(), "--import in.csv state.ini");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(refusal.message), std::string::npos) << run.errors;
    EXPECT_EQ(filesIn(dir.path()), before);
    EXPECT_FALSE(fs::exists(dir.path() / "plintent.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "pl.lck"));
  }

  writeFile(dir.path() / "in.csv", kMyFlightbookCsv);
  const std::vector<std::string> before = filesIn(dir.path());
  {
    // The lock is held by the test's own process, which is why the message has to name getpid().
    // The block ends the lock before the next case, which would otherwise be refused for the wrong
    // reason.
    const suite::host::FileLock avpl(dir.path() / "pl.dat");
    ASSERT_EQ(avpl.outcome(), suite::host::FileLock::Outcome::held);
    const CsvRun locked = avplcsv(dir.path(), "--import in.csv state.ini");
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.errors, "avplcsv: the logbook pl.dat is in use by another program (process " +
                                 std::to_string(::getpid()) + "); end that one, then import again\n");
    EXPECT_EQ(filesIn(dir.path()), before);
  }
  // The file of a change that was cut off is enough to refuse the import: it does not go on to
  // finish that change itself, and the logbook files stay as they are.
  writeFile(dir.path() / "plintent.dat", "AVPL INTENT 2\n");
  const CsvRun pending = avplcsv(dir.path(), "--import in.csv state.ini");
  EXPECT_EQ(pending.status, 1);
  EXPECT_NE(pending.errors.find("a change of the logbook was cut off (plintent.dat is there)"),
            std::string::npos);
  EXPECT_EQ(filesIn(dir.path()), before);
}

// Status 2 is for a wrong command line, against status 1 for an import that was refused.
TEST_F(AvplcsvImportTest, AWrongCommandLineIsStatusTwo) {
  // A file that imports well, so that the status can only come from the command line.
  writeFile(dir.path() / "in.csv", kMyFlightbookCsv);
  // The first three give options of the import without --import. The others mix import and export,
  // name a format the command does not take, or give a slot above 30 or an empty tail number; the
  // last two leave out the state file and the name of the CSV file.
  const char* const lines[] = {
      "state.ini --replace",
      "state.ini --dry-run",
      "state.ini --aircraft N1=2",
      "state.ini --format logten",
      "--import in.csv state.ini -o out.csv",
      "--import in.csv state.ini --format xml",
      "--import in.csv state.ini --aircraft N1=31",
      "--import in.csv state.ini --aircraft =3",
      "--import in.csv state.ini --ifr both",
      "--import in.csv",
      "--import",
  };
  const std::vector<std::string> before = filesIn(dir.path());
  for (const char* line : lines) {
    const CsvRun run = avplcsv(dir.path(), line);
    EXPECT_EQ(run.status, 2) << line << "\n" << run.errors;
  }
  EXPECT_EQ(filesIn(dir.path()), before);
}

// The line of a screen under the headings of the totals row.
std::string totalsRow(const std::string& screen) {
  // Found by the headings and not by a row number. If the screen does not show them the result is
  // empty, and the search for the first figure then fails with the screen in the message.
  const std::size_t headings = screen.find("SEL     MEL   OTHER");
  if (headings == std::string::npos) return "";
  const std::size_t start = screen.find('\n', headings) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

// The services' files imported through the real program, then the logbook
// screen and the paper logbook of the real avpl under the menu: the screen's
// totals are the hours carried forward plus what the file sums to, the paper
// has the file's flights and their totals.
TEST(AvplcsvImportScreens, TheImportedFlightsShowOnTheLogbookScreenAndOnPaper) {
  suite::testing::requireEndToEnd({kAvplcsv, SUITE_BIN_DIR "/avpl", SUITE_BIN_DIR "/avrt"}, {});
  // Both files describe the same flights, so one set of expected totals serves for the two.
  for (const auto& [name, file] :
       {std::pair<std::string, std::string>{"mfb.csv", kMyFlightbookCsv}, {"ff.csv", foreFlightCsv()}}) {
    SCOPED_TRACE(name);
    TempDirectory dir;
    writeFile(dir.path() / "state.ini",
              suite::testing::stateFileText({.aircraft = kAircraft, .suiteDate = "12-25-26"}));
    writeFile(dir.path() / "avwrnd.dat", "");
    // No pllog.dat is written here, unlike in the fixture: the log will hold the imported flights
    // alone, which the total on paper relies on.
    writeFile(dir.path() / "pl.dat", profileBytes(testing::sampleProfile()));
    writeFile(dir.path() / name, file);
    const CsvRun imported = avplcsv(dir.path(), "--import " + name + " state.ini");
    ASSERT_EQ(imported.status, 0) << imported.errors;

    suite::testing::TmuxDriver tmux;
    const fs::path printer = dir.path() / "printed.prn";
    // AV_LPT1 sends what the program prints into a file, which is read back below as the paper.
    ASSERT_TRUE(
        tmux.start(SUITE_BIN_DIR "/avrt", {"state.ini"}, dir.path(), {{"AV_LPT1", printer.string()}}));
    ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
    tmux.sendKeys({"1"});
    ASSERT_TRUE(tmux.waitFor("Pilot name........: JOHN Q PILOT")) << tmux.screen();
    // 130.5 carried forward in TOTAL and 3.7 from the file, and so on.
    const std::array<float, kHourColumns> expected = {122.2F, 12.0F, 0.0F,   113.8F, 20.4F,
                                                      103.4F, 30.8F, 127.2F, 7.0F,   134.2F};
    std::string row = totalsRow(tmux.screen());
    // The figures are looked for from left to right, and after each match the row is cut just
    // behind its first character. A figure that stands in the wrong column order is therefore not
    // found, and one place cannot serve for two equal figures.
    for (const float total : expected) {
      const std::string figure = suite::formatHours(total);
      // formatHours pads its text with blanks, which are dropped, so the search does not depend on
      // the width of the screen's columns.
      const std::size_t at = row.find(figure.substr(figure.find_first_not_of(' ')));
      ASSERT_NE(at, std::string::npos) << figure << " in the totals row:\n" << tmux.screen();
      row.erase(0, at + 1);
    }
    tmux.sendKeys({"Escape"});
    // A fatal failure inside the helper ends only the helper; the macro makes it end this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(suite::testing::printLogbookFromMenu(tmux, "A"));
    ASSERT_TRUE(tmux.waitFor("Print the pilot logbook")) << tmux.screen();
    tmux.sendKeys({"Q"});
    // The printed file is read only after the program has ended, when all of its output has been
    // written.
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();

    const std::string paper = fileBytes(printer);
    // Uses the aircraft list as it is after the import, so that the names expected on paper take
    // in the aircraft just added.
    testing::Printout printout(
        suite::StateFile::parse(fileBytes(dir.path() / "state.ini")).state().aircraftList);
    const std::string flights = printout.flights(parseFlightLog(fileBytes(dir.path() / "pllog.dat")));
    EXPECT_NE(paper.find(flights), std::string::npos) << paper;
    EXPECT_NE(paper.find(printout.end()), std::string::npos) << paper;
    EXPECT_NE(paper.find("N777MX Baron 58"), std::string::npos) << paper;
    // 3.7 is the sum of the file's flights, without the hours carried forward. It checks the
    // expected text itself, so that the comparison above cannot pass on an empty ending.
    EXPECT_NE(printout.end().find("   3.7\r\n"), std::string::npos) << printout.end();
  }
}

// A kill at each call that writes, from the first to the last: the logbook is
// then the old one or the new one whole (once a pending change is finished,
// as the logbook's next start finishes it).
TEST(AvplcsvImportFaults, AKillAtEveryWriteLeavesTheOldLogbookOrTheNewOne) {
  suite::testing::requireEndToEnd({kAvplcsv}, {suite::testing::kStrace});
  // The clean run and each killed run start from the same files, since their bytes are compared
  // with each other afterwards.
  const auto prepare = [](suite::testing::TestPlatform& files) {
    files.writeFile("state.ini",
                    suite::testing::stateFileText({.aircraft = kAircraft, .suiteDate = "12-25-26"}));
    files.writeFile("pl.dat", profileBytes(testing::sampleProfile()));
    files.writeFile("pllog.dat",
                    testing::flightLogBytes({testing::loggedFlight(
                        "11-01-26", 1, {.sel = 1.0F, .day = 1.0F, .vfr = 1.0F, .pic = 1.0F}, "KAPA")}));
    files.writeFile("in.csv", kMyFlightbookCsv);
  };
  TempDirectory clean;
  suite::testing::TestPlatform cleanRun;
  prepare(cleanRun);
  // Only the log and the profile are compared in this test; state.ini is left out.
  const std::vector<std::string> old = filesIn(cleanRun.dir(), {"pl.dat", "pllog.dat"});
  ASSERT_EQ(avplcsv(cleanRun.dir(), "--import in.csv state.ini").status, 0);
  const std::vector<std::string> updated = filesIn(cleanRun.dir(), {"pl.dat", "pllog.dat"});
  // If the import changed nothing, each comparison below would hold without proving anything.
  ASSERT_NE(updated, old);

  // strace counts the calls of each name apart, so each kind of call is
  // killed at its first, second ... in a run of its own.
  int kills = 0;
  // Renames and unlinks are killed as well as writes and syncs, because the order in which files
  // are put in place and taken away decides what is left after a kill.
  for (const std::string calls : {"write", "fsync,fdatasync", suite::testing::kRenames, "unlink,unlinkat"}) {
    // The number of calls is not known beforehand, so the loop has no end of its own: it goes on
    // until a run is no longer hit.
    for (int call = 1;; ++call) {
      SCOPED_TRACE("killed at " + calls + " call " + std::to_string(call));
      const suite::testing::FaultCase fault{
          "a kill", {calls, "EIO", "", std::to_string(call), "SIGKILL"}, "", ""};
      suite::testing::FaultedProgram run(fault);
      prepare(run.files);
      ASSERT_TRUE(run.start(kAvplcsv, {"--import", "in.csv", "state.ini"}, ""));
      ASSERT_TRUE(run.tmux.waitForExit());
      // Status 0 means the import ran through: it made fewer calls of this kind than the number to
      // be killed, so this kind is done.
      if (run.tmux.exitStatus() == 0) break;
      ++kills;
      // Keeps the loop from running forever if the program never ends with status 0.
      ASSERT_LT(call, 100) << "the import never ran to its end";
      // Does what the next start of the logbook would do with a change left pending. Before it the
      // files may well be half way between the two states.
      const CommitResult finished = finishPendingChange(run.files.disk, logbookFilesIn(""));
      EXPECT_TRUE(finished.ok()) << finished.problem;
      const std::vector<std::string> left = filesIn(run.files.dir(), {"pl.dat", "pllog.dat"});
      // Both files are compared as a pair, so a new profile beside an old log fails although each
      // of them would be valid by itself.
      EXPECT_TRUE(left == old || left == updated) << "pl.dat:\n" << left[0] << "\npllog.dat:\n" << left[1];
    }
  }
  // Shows that the kills took place. If the faults did not reach the program, each kind would end
  // at its first run and the test would pass without having tried anything.
  EXPECT_GT(kills, 10);
}

}  // namespace
}  // namespace logbook
