/*
 * Drives the dial screen with scripted keys and compares the screen cells, the beeps and
 * avduat.dat with what those keys should cause. The usual path is to write a settings file, queue
 * keys with looks between them, and let runDuat play the queue until Esc ends the program;
 * settingsFile is read after that to see what was saved. Entry n stands on row n + 9, which is how
 * highlighted finds it: entry 1 on row 10, entry 10 on row 19.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "duat/model/service_numbers.h"
#include "duat/tests/duat_fixture.h"

namespace duat {
namespace {

using suite::Key;
namespace keys = suite::keys;

class DialScreenTest : public DuatTest {
 protected:
  // The settings file with entry 5 a service with blank line parameters.
  static StoredSettings withEntry5() {
    // Parity, data bits and stop bits keep their blank defaults; the test that dials this entry
    // counts on that to see them repaired.
    StoredSettings stored;
    DirectoryEntry& five = entryOf(stored.dialingDirectory, 5);
    five.name = fitted("Flight Service", kNameWidth);
    five.telephone = fitted("555-0100", kTelephoneWidth);
    return stored;
  }

  // The row of the entry's name and whether it is highlighted.
  bool highlighted(int entry) const { return tp.attr(entry + 9, 40) == highlight(); }
};

TEST_F(DialScreenTest, AFirstStartWritesTheDefaultsAndShowsThemAsLaidOut) {
  // With no keys queued the program stops at its first wait for one, so the screen is seen just as
  // the start left it. No settings file was written beforehand.
  runUntilTheScriptEnds();
  EXPECT_EQ(tp.readFile("avduat.dat"), settingsFileBytes(StoredSettings{}));
  EXPECT_EQ(tp.row(1), std::string(22, ' ') + "D U A T   C O M M U N I C A T I O N" + std::string(23, ' '));
  EXPECT_EQ(tp.attr(1, 1), bar());
  EXPECT_EQ(tp.text(3, 2, 38), "Press 'B' then enter 300, 1200 or 2400");
  EXPECT_EQ(tp.text(3, 42, 21), "Baud rate......: 1200");
  EXPECT_EQ(tp.attr(3, 42), normal());
  EXPECT_EQ(tp.attr(3, 59), value());
  EXPECT_EQ(tp.text(4, 2, 33), "Press 'S' then enter 1, 2, 3 or 4");
  EXPECT_EQ(tp.text(4, 42, 18), "Serial port....: 1");
  EXPECT_EQ(tp.text(5, 2, 27), "Press 'T' then enter T or P");
  EXPECT_EQ(tp.text(5, 42, 21), "Type of dialing: TONE");
  EXPECT_EQ(tp.text(6, 2, 31), "Press 'D' then enter pre-number");
  EXPECT_EQ(tp.text(6, 42, 38), "Dialing codes..: " + std::string(21, ' '));
  EXPECT_EQ(tp.text(10, 2, 30), "Select the service by pressing");
  EXPECT_EQ(tp.text(14, 2, 16), "the [Enter] key.");
  EXPECT_EQ(tp.text(18, 2, 12), "the 'C' key.");
  EXPECT_EQ(tp.text(21, 2, 26), "last DUAT report received.");
  EXPECT_EQ(tp.text(10, 40, 30), fitted("Lockheed DataPlan", 30));
  EXPECT_EQ(tp.text(11, 40, 30), fitted("Data Transformation Corp.", 30));
  EXPECT_EQ(tp.text(19, 40, 30), fitted("Manual N81", 30));
  EXPECT_TRUE(highlighted(1));
  EXPECT_EQ(tp.attr(10, 69), highlight());
  EXPECT_EQ(tp.attr(11, 40), value());
  EXPECT_EQ(tp.row(25), std::string(9, ' ') +
                            "\x18 \x19    B S T D   Escape   Enter(dial)   Print   Change   Help" +
                            std::string(10, ' '));
  EXPECT_EQ(tp.attr(25, 80), bar());
  EXPECT_FALSE(tp.platform.console.cursorVisible());
  EXPECT_EQ(tp.platform.console.border(), 4);
}

TEST_F(DialScreenTest, EscWithoutAChangeLeavesTheFileAloneAndStartsTheMenu) {
  StoredSettings stored;
  stored.selectedEntry = 7;
  writeSettings(stored);
  const std::filesystem::path file = tp.dir() / "avduat.dat";
  // The file is dated a day back so that a rewrite shows, even one that puts back the same bytes
  // and would pass the comparison of contents.
  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, old);
  tp.terminal.then([&] { EXPECT_TRUE(highlighted(7)); }).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.readFile("avduat.dat"), settingsFileBytes(stored));
  EXPECT_EQ(std::filesystem::last_write_time(file), old);
}

TEST_F(DialScreenTest, TheSelectionWrapsAndIsSavedOnLeaving) {
  writeSettings(StoredSettings{});
  // Up from entry 1 wraps to 10, and Down from 10 wraps to 1. The two Downs before Esc then lead
  // from 1 to 3, the selection expected in the file.
  tp.terminal.key(keys::kUp).then([&] {
    EXPECT_TRUE(highlighted(10));
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(tp.text(10, 40, 30), fitted("Lockheed DataPlan", 30));
  });
  tp.terminal.key(keys::kDown).then([&] { EXPECT_TRUE(highlighted(1)); });
  tp.terminal.keys({keys::kDown, keys::kDown, keys::kEsc});
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(settingsFile().selectedEntry, 3);
  EXPECT_EQ(tp.terminal.beeps(), 0);
}

TEST_F(DialScreenTest, TheSettingEditsAskAgainUntilAValueTheyTake) {
  writeSettings(StoredSettings{});
  // A refused value empties the field and keeps the edit open, so the 300 typed next answers the
  // same question without a second B. Refusals do not beep; the count at the end is still 0.
  tp.terminal.type("B9600\r").then([&] { EXPECT_EQ(tp.text(3, 59, 5), "_    "); });
  tp.terminal.type("300\r").then([&] { EXPECT_EQ(tp.text(3, 59, 5), "300  "); });
  tp.terminal.type("b\x1b").then([&] { EXPECT_EQ(tp.text(3, 59, 4), "300 "); });
  tp.terminal.type("S5\r2\r").then([&] { EXPECT_EQ(tp.text(4, 59, 1), "2"); });
  // The word is typed in full and shown as PULSE, but the file holds only the letter P.
  tp.terminal.type("tpulse\r").then([&] { EXPECT_EQ(tp.text(5, 59, 5), "PULSE"); });
  tp.terminal.type("Dnine\r").then([&] { EXPECT_EQ(tp.text(6, 59, 20), fitted("NINE", 20)); });
  // Return on an empty field is accepted here and replaces NINE with 20 spaces.
  tp.terminal.type("D\r").key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  const DialSettings saved = settingsFile().dialSettings;
  EXPECT_EQ(saved, (DialSettings{"300 ", "2", "P", std::string(20, ' ')}));
  EXPECT_EQ(tp.readFile("avduat.dat").substr(0, 6), "300 \r\n");
  EXPECT_EQ(tp.terminal.beeps(), 0);
}

TEST_F(DialScreenTest, ACancelledEditChangesNothing) {
  writeSettings(StoredSettings{});
  const std::string before = tp.readFile("avduat.dat");
  // The text is split over two calls because D, 1 and 2 are hexadecimal digits: written straight
  // after the Esc they would be read as part of its escape sequence. The edit with text in it is
  // given two Escs, the empty ones a single Esc each.
  tp.terminal.type("B\x1bS\x1bT\x1b").type("D12\x1b\x1b").key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.readFile("avduat.dat"), before);
}

TEST_F(DialScreenTest, KeysCountAsLettersOnlyWhenTyped) {
  writeSettings(StoredSettings{});
  // Del, F8, F9 and F10 carry the codes of S, B, C and D; Alt+H that of #.
  tp.terminal.keys({keys::kDel, Key::extended(66), Key::extended(67), Key::extended(68),
                    Key::extended(suite::scan::kAltH), Key::character('x')});
  tp.terminal.then([&] {
    EXPECT_EQ(tp.terminal.beeps(), 6);
    EXPECT_EQ(tp.text(3, 59, 4), "1200");
    EXPECT_TRUE(highlighted(1));
  });
  // Two Ups lead from entry 1 over 10 to 9, where c and C each beep and raise the count from 6 to
  // 8. One more Up reaches entry 8, where c opens the editor.
  tp.terminal.keys({keys::kUp, keys::kUp, Key::character('c'), Key::character('C')});
  tp.terminal.then([&] { EXPECT_EQ(tp.terminal.beeps(), 8) << "C on entries 9 and 10"; });
  tp.terminal.keys({keys::kUp, Key::character('c')}).then([&] {
    EXPECT_EQ(tp.text(1, 17, 47), "C H A N G E   D I A L I N G   D I R E C T O R Y");
  });
  tp.terminal.key(keys::kEsc).then([&] { EXPECT_TRUE(highlighted(8)); });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
}

TEST_F(DialScreenTest, EnterOnAnEntryThatCannotBeDialedBeepsAndChangesNothing) {
  StoredSettings stored;
  stored.selectedEntry = 3;  // no telephone number
  writeSettings(stored);
  const std::filesystem::path file = tp.dir() / "avduat.dat";
  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, old);
  tp.terminal.keys({keys::kEnter, keys::kEsc});
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.terminal.beeps(), 1);
  EXPECT_EQ(std::filesystem::last_write_time(file), old) << "N, 8, 1 untouched, nothing changed";

  // A name of two characters cannot be dialed even with a number.
  DirectoryEntry& four = entryOf(stored.dialingDirectory, 4);
  // Only A and B count, not the spaces around them. The line parameters of entry 4 start out
  // blank, and the refused Enter still fills them in as N, 8, 1, which is then saved.
  four.name = fitted(" AB ", kNameWidth);
  four.telephone = fitted("555-0100", kTelephoneWidth);
  stored.selectedEntry = 4;
  writeSettings(stored);
  // The terminal outlives the first run, so that run's beep is cleared before the second is
  // counted.
  tp.terminal.resetBeeps();
  tp.terminal.keys({keys::kEnter, keys::kEsc});
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(tp.terminal.beeps(), 1);
  EXPECT_TRUE(modem.writes().empty());
  const DirectoryEntry saved = entryOf(settingsFile().dialingDirectory, 4);
  EXPECT_EQ(saved.parity + saved.dataBits + saved.stopBits, "N81") << "repaired all the same";
}

TEST_F(DialScreenTest, DialingAnEntryWithBlankLineParametersRepairsThemAndSavesThemOnLeaving) {
  StoredSettings stored = withEntry5();
  stored.selectedEntry = 5;
  writeSettings(stored);
  // The line is already opened with the repaired values, so the repair comes before the port is
  // opened and not merely when the file is saved.
  tp.terminal.key(keys::kEnter).then([&] {
    EXPECT_EQ(modem.lastLine(), (suite::SerialLine{1, 1200, 'N', 8, 1}));
  });
  tp.terminal.key(Key::extended(suite::scan::kAltH)).wait(4000).type("n").key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  const DirectoryEntry saved = entryOf(settingsFile().dialingDirectory, 5);
  EXPECT_EQ(saved.parity + saved.dataBits + saved.stopBits, "N81");
  EXPECT_EQ(modem.writes().front().bytes, "ATDT555-0100\r\r");
}

TEST_F(DialScreenTest, HelpAndBackKeepTheSelection) {
  writeSettings(StoredSettings{});
  tp.terminal.keys({keys::kDown, Key::character('h')}).then([&] {
    EXPECT_EQ(tp.text(1, 27, 27), "H E L P   W I T H   D U A T");
    const std::string row3 = "  Check the baud rate, serial port, type of dialing (tone or pulse)";
    const std::string row18 = "        product support cannot help with non-Hayes-compatible modems.";
    const std::string row22 =
        "        If the other program does work, give us a call (" + std::string(kSupportTelephone) + ").";
    EXPECT_EQ(tp.row(3), fitted(row3, 80));
    EXPECT_EQ(tp.row(6), std::string(80, ' '));
    EXPECT_EQ(tp.row(18), fitted(row18, 80));
    EXPECT_EQ(tp.row(22), fitted(row22, 80));
    EXPECT_EQ(tp.text(25, 26, 28), "Press any key to continue...");
  });
  // The Up only closes the help; the highlight stays on entry 2, where Down had put it, instead of
  // moving to 1.
  tp.terminal.key(keys::kUp).then([&] { EXPECT_TRUE(highlighted(2)); }).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
}

TEST_F(DialScreenTest, WithoutASuiteStateTheProgramEndsAtOnceAndWritesNothing) {
  // With this date the program leaves before it waits for a key: the script is empty, and runDuat
  // would fail the test if a key were asked for.
  state.suiteDate = "1";
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::exitToSystem);
  EXPECT_FALSE(tp.exists("avduat.dat"));
}

}  // namespace
}  // namespace duat
