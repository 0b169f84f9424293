/*
 * Plays whole sessions of logging a flight: keys are queued on a test terminal, runLogbook
 * consumes them, and the screen, pllog.dat and pl.dat are compared afterwards. A flight is typed
 * into the grid, L starts the questions for aircraft, date and remarks, and the last answer writes
 * the record together with the new totals. The sessions also leave at each question, quit after
 * logging, and meet a log that cannot be written. Screen rows are gathered in screenAt by
 * callbacks that run between the keys, because later keys change the screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "logbook/model/flight_code.h"
#include "logbook/model/flight_log.h"
#include "logbook/tests/logbook_fixture.h"

namespace logbook {
namespace {

namespace keys = suite::keys;

// The totals agree with one another, as the program keeps them: the categories, 125.3 + 0 + 4.5,
// and the pairs, such as 120.3 + 9.5, all give the TOTAL of 129.8.
LogbookProfile pilotWithHours() {
  LogbookProfile p;
  p.hourTotals = {125.3F, 0, 4.5F, 120.3F, 9.5F, 110, 19.8F, 100.8F, 29, 129.8F};
  p.pilotProfile[kPilotName] = "ALEX MORGAN";
  return p;
}

// The flight code of MEL 1.2 (DAY 1.2, VFR 0.7, PIC 1.2) in aircraft 2 on 10-10-89.
const std::string kMelFlightCode =
    "\x99\xCA"
    "4"
    "\xFA\xFA\xFA\x0C\xFA\xFA\xFA\x0C\xFA\x07\xFA\x0C";

class LogFlightTest : public LogbookTest {
 protected:
  // The profile is on disk before any session starts. Tests that expect no change compare pl.dat
  // with the bytes of this same profile.
  LogFlightTest() { writeProfile(pilotWithHours()); }
  // MEL 1.2, DAY 1.2, VFR 0.7 (IFR 0.5), PIC 1.2, then the cursor to DAY and L.
  void typeMelFlight() { tp.terminal.key(keys::kRight).type("1.2\r1.2\r.7\r1.2\r\r\r\rl"); }
  // The aircraft, the date and the remarks of a flight.
  void answer(const char* aircraft, const char* date, const char* remarks) {
    // The date is six digits and a y to confirm it, so 101089y stands for 10-10-89. The aircraft
    // and the remarks bring their own Enter.
    tp.terminal.type(aircraft).type(date).type(remarks);
  }
  std::string screenAt;
};

TEST_F(LogFlightTest, LogsTheFlightAndAddsItToTheTotals) {
  typeMelFlight();
  // Each row adds 80 characters to screenAt, so row 4 starts at 0, row 15 at 80 and row 25 at 160.
  // The two rows added after the flight start at 240 and 320.
  tp.terminal.then([&] { screenAt = tp.row(4) + tp.row(15) + tp.row(25); });
  tp.terminal.type("0\r31\r5\r-\r");
  answer("2\r", "101089y", "@KDEN-KCOS, training\r");
  tp.terminal.then([&] { screenAt += tp.row(20) + tp.row(21); }).key(keys::kEsc);
  EXPECT_EQ(runLogbook().next, suite::ProgramEnd::Next::startMenu);

  // The list runs down in three columns, so slots 1, 11 and 21 share its first row. Only slot 1 of
  // these has an aircraft.
  std::string aircraftRow = " 1 N4321K CESSNA 172";
  aircraftRow.resize(26, ' ');
  aircraftRow += "11";
  aircraftRow.resize(52, ' ');
  aircraftRow += "21";
  aircraftRow.resize(80, ' ');
  EXPECT_EQ(screenAt.substr(0, 80), aircraftRow);
  EXPECT_EQ(screenAt.substr(80, 80),
            "         Enter index number of aircraft of this flight: _" + std::string(23, ' '));
  EXPECT_EQ(screenAt.substr(160, 80), std::string(80, ' '));
  // The flight's figures have been added column by column: 120.3 + 1.2 = 121.5, 110 + 0.7 = 110.7
  // and 19.8 + 0.5 = 20.3.
  EXPECT_EQ(screenAt.substr(240, 80),
            "   125.3     1.2     4.5\xB3  121.5     9.5\xB3  110.7    20.3\xB3  102.0    29.0\xB3  131.0");
  EXPECT_EQ(screenAt.substr(320, 73),
            "     0.0     0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3");
  EXPECT_EQ(tp.terminal.beeps(), 4);  // 0, 31, an empty slot and a bare "-"

  // The comma typed in the remarks is stored as a blank, since a comma would end the field and
  // shift every field after it.
  EXPECT_EQ(tp.readFile("pllog.dat"), kMelFlightCode + ",@KDEN-KCOS  training,");
  // Numbers stand between blanks without a needless decimal, 102.0 as 102, while texts stand bare,
  // so an empty text leaves just its comma.
  EXPECT_EQ(tp.readFile("pl.dat"),
            " 125.3 , 1.2 , 4.5 , 121.5 , 9.5 , 110.7 , 20.3 , 102 , 29 , 131 ,ALEX MORGAN," +
                std::string(15, ',') + std::string(" 0 ,") + " 0 , 0 , 0 , 0 , 0 ,");
}

TEST_F(LogFlightTest, AsksForTheDateAndRemarksInPlace) {
  typeMelFlight();
  tp.terminal.type("1\r").then([&] { screenAt = tp.row(6) + tp.text(8, 25, 8); });
  tp.terminal.type("010189y").then([&] { screenAt += tp.row(10) + tp.row(11); });
  // Esc at the remarks goes back to the grid with the flight kept, so the next Esc brings up the
  // question and y gives the flight up.
  tp.terminal.type("\x1b").key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(screenAt.substr(0, 88), "           Enter date of flight:" + std::string(48, ' ') + "? -  -  ");
  EXPECT_EQ(screenAt.substr(88, 80), "           From-To/Remarks (40 Char): _" + std::string(41, ' '));
  EXPECT_EQ(screenAt.substr(168, 80),
            "           Begin entry with \"@\" for business use." + std::string(31, ' '));
}

TEST_F(LogFlightTest, AQuitAfterALoggedFlightKeepsTheRecordWithItsTotalsButNotTheEdits) {
  tp.terminal.type("c1\rNEW NAME\r");
  typeMelFlight();
  answer("2\r", "101089y", "\r");
  tp.terminal.key(keys::kAltQ);
  runLogbook();
  EXPECT_EQ(state.logbookFunction(), 99);
  EXPECT_EQ(tp.readFile("pllog.dat"), kMelFlightCode + ",,");
  // The expected profile has the old name: logging writes the new totals without the name edited
  // in the same session, and the quit drops that edit.
  LogbookProfile expected = pilotWithHours();
  expected.hourTotals = {125.3F, 1.2F, 4.5F, 121.5F, 9.5F, 110.7F, 20.3F, 102, 29, 131};
  EXPECT_EQ(tp.readFile("pl.dat"), profileBytes(expected));
  EXPECT_FALSE(tp.exists("plintent.dat"));
}

TEST_F(LogFlightTest, EscAtTheAircraftOrTheRemarksKeepsTheFlightAndAtTheDateDropsIt) {
  typeMelFlight();
  tp.terminal.key(keys::kEsc).then([&] { screenAt = tp.row(21); });
  tp.terminal.type("\r\r\rl").type("3\r").type("123189y").key(keys::kEsc);
  tp.terminal.then([&] { screenAt += tp.row(21); });
  // With part of a date typed it takes two Escs to reach the grid, now without the flight. The
  // last Esc of the session therefore leaves with no question.
  tp.terminal.type("\r\r\rl").type("3\r").type("12").key(keys::kEsc).key(keys::kEsc);
  tp.terminal.then([&] { screenAt += tp.row(21); }).key(keys::kEsc);
  runLogbook();
  const std::string kept =
      "     0.0     1.2     0.0\xB3    1.2     0.0\xB3    0.7     0.5\xB3    1.2     0.0\xB3";
  const std::string empty =
      "     0.0     0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3    0.0     0.0\xB3";
  EXPECT_EQ(screenAt.substr(0, 73), kept);
  EXPECT_EQ(screenAt.substr(80, 73), kept);
  EXPECT_EQ(screenAt.substr(160, 73), empty);
  EXPECT_FALSE(tp.exists("pllog.dat"));
  EXPECT_EQ(tp.readFile("pl.dat"), profileBytes(pilotWithHours()));
}

TEST_F(LogFlightTest, TwoFlightsReachTheProfileFileTogether) {
  typeMelFlight();
  answer("2\r", "101089y", "FIRST\r");
  // 2.0 goes to SEL and the cursor jumps to DAY. The three Enters only move it on to IFR, where L
  // works as it does on DAY.
  tp.terminal.type("2\r\r\r\rl");
  answer("1\r", "101189y", "SECOND\r");
  tp.terminal.key(keys::kEsc);
  runLogbook();
  const std::vector<FlightRecord> records = parseFlightLog(tp.readFile("pllog.dat"));
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[1].remarks, "SECOND");
  // Bytes 0 to 2 of a code are the date and the aircraft, so SEL starts at 3; 20 tenths are the
  // 2.0 hours.
  EXPECT_EQ(decodeTenths(records[1].flightCode.substr(3, 2)), 20);
  const ProfileRead saved = parseProfile(tp.readFile("pl.dat"));
  ASSERT_TRUE(saved.profile);
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kSel], 127.3F);
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kMel], 1.2F);
  EXPECT_FLOAT_EQ(saved.profile->hourTotals[kTotal], 133.0F);
}

TEST_F(LogFlightTest, AFailedAppendLogsNothingAndKeepsTheFlight) {
  // A directory of that name cannot be opened for appending, which makes the write fail on any
  // system and for any user.
  std::filesystem::create_directory(tp.dir() / "pllog.dat");
  typeMelFlight();
  answer("2\r", "101089y", "X\r");
  tp.terminal.then([&] { screenAt = tp.row(10) + tp.row(13); });
  tp.terminal.type(" ").then([&] { screenAt += tp.row(20) + tp.row(21); });
  tp.terminal.key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(screenAt.substr(0, 45), "         The flight could not be added to pll");
  EXPECT_EQ(screenAt.substr(80, 63), "         Nothing has been logged; the flight stays in the grid.");
  EXPECT_EQ(screenAt.substr(160 + 8, 8), "     0.0");  // MEL total unchanged
  EXPECT_EQ(screenAt.substr(240 + 8, 8), "     1.2");  // the flight is still typed
  EXPECT_EQ(tp.readFile("pl.dat"), profileBytes(pilotWithHours()));
}

TEST_F(LogFlightTest, TheLogStepNeedsATotalThatFitsTheRecord) {
  // A committed 0 still moves the cursor to DAY, so three Lefts lead back to SEL without a beep.
  tp.terminal.type("0\rl").keys({keys::kLeft, keys::kLeft, keys::kLeft});
  // Above 5000 the figure is committed with its last digit, so the l that follows is already the
  // command.
  tp.terminal.type("7000").then([&] { screenAt = tp.row(23); }).type("l");
  // No key is pressed during the wait: the message has to disappear by itself.
  tp.terminal.then([&] { screenAt += tp.row(23) + tp.row(21); }).wait(3500);
  tp.terminal.then([&] { screenAt += tp.row(23); }).key(keys::kEsc).type("y");
  runLogbook();
  EXPECT_EQ(screenAt.substr(0, 80), std::string(80, ' '));
  EXPECT_EQ(screenAt.substr(80, 61), "         A flight figure above 6249.9 hours cannot be logged.");
  EXPECT_EQ(screenAt.substr(160, 8), "  7000.0");  // the flight stays in the grid
  EXPECT_EQ(screenAt.substr(240, 80), std::string(80, ' '));
  EXPECT_EQ(tp.terminal.beeps(), 2);  // L without a total, then L with 7000 hours
  EXPECT_FALSE(tp.exists("pllog.dat"));
}

}  // namespace
}  // namespace logbook
