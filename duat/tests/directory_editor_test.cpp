/*
 * Changes directory entries through the editor that c opens from the dial screen, then checks the
 * screen or the entry read back from avduat.dat. A script that runs to the end leaves in two
 * steps: one Esc returns from the editor to the dial screen, and a later one ends the program.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "duat/tests/duat_fixture.h"

namespace duat {
namespace {

namespace keys = suite::keys;

class DirectoryEditorTest : public DuatTest {
 protected:
  // The tests start on entry 4, whose parity is blank by default; one that needs another entry
  // writes the settings again before it runs.
  DirectoryEditorTest() {
    StoredSettings stored;
    stored.selectedEntry = 4;
    writeSettings(stored);
  }
  // Opens the editor on entry 4, runs the typed keys, leaves it and the program.
  DirectoryEntry edit(const std::string& typed) {
    // The file is read only after the program has ended, so the result is the entry as stored,
    // padded to its width.
    tp.terminal.type("c" + typed).key(keys::kEsc).key(keys::kEsc);
    EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
    return entryOf(settingsFile().dialingDirectory, 4);
  }
};

TEST_F(DirectoryEditorTest, TheScreenAsLaidOut) {
  tp.terminal.type("c");
  runUntilTheScriptEnds();
  EXPECT_EQ(tp.text(1, 17, 47), "C H A N G E   D I A L I N G   D I R E C T O R Y");
  EXPECT_EQ(tp.text(25, 33, 14), "Make Selection");
  EXPECT_EQ(tp.text(8, 17, 18), "Name............: ");
  EXPECT_EQ(tp.text(9, 17, 17), "Telephone Number:");
  EXPECT_EQ(tp.text(10, 17, 17), "Parity..........:");
  EXPECT_EQ(tp.text(11, 17, 17), "Data Bits.......:");
  EXPECT_EQ(tp.text(12, 17, 17), "Stop Bits.......:");
  EXPECT_EQ(tp.attr(8, 17), normal());
  EXPECT_EQ(tp.attr(8, 35), value());
}

TEST_F(DirectoryEditorTest, EachFieldTakesWhatItsRuleAllows) {
  struct Case {
    const char* name;
    std::string typed;
    std::string DirectoryEntry::*field;
    std::string stored;
  };
  // Refused answers keep the question open: in the parity case x and the empty answer are both
  // turned down before e is stored as E. Commas depend on the field: dropped from a name, kept in
  // a telephone number.
  const Case cases[] = {
      {"a name keeps its case, no comma", "NFlight, Service\r", &DirectoryEntry::name,
       fitted("Flight Service", kNameWidth)},
      {"a telephone in capitals, commas kept", "T9,,1-800-abc\r", &DirectoryEntry::telephone,
       fitted("9,,1-800-ABC", kTelephoneWidth)},
      {"parity asked again until O, N or E", "Px\r\re\r", &DirectoryEntry::parity, "E"},
      {"data bits of 9 or 4 asked again", "D9\r4\r7\r", &DirectoryEntry::dataBits, "7"},
      {"stop bits of 3 asked again", "S3\r2\r", &DirectoryEntry::stopBits, "2"},
      {"Esc keeps the old value", "P\x1b", &DirectoryEntry::parity, " "},
  };
  for (const Case& c : cases) {
    StoredSettings stored;
    // Written anew for each case so that no edit carries over from the one before.
    stored.selectedEntry = 4;
    writeSettings(stored);
    EXPECT_EQ(edit(c.typed).*c.field, c.stored) << c.name;
  }
}

TEST_F(DirectoryEditorTest, AnEditShowsMakeEntryAndTheNewValueAndEscBringsBackTheDialScreen) {
  tp.terminal.type("cn").then([&] {
    EXPECT_EQ(tp.text(25, 35, 10), "Make Entry");
    EXPECT_EQ(tp.text(8, 35, 2), "_ ");
  });
  tp.terminal.type("Weather One\r").then([&] {
    EXPECT_EQ(tp.text(8, 35, 30), fitted("Weather One", 30));
    EXPECT_EQ(tp.text(25, 33, 14), "Make Selection");
  });
  tp.terminal.type("q").then([&] { EXPECT_EQ(tp.terminal.beeps(), 1); });
  tp.terminal.key(keys::kEsc).then([&] {
    EXPECT_EQ(tp.text(13, 40, 30), fitted("Weather One", 30));
    EXPECT_EQ(tp.attr(13, 40), highlight());
  });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(entryOf(settingsFile().dialingDirectory, 4).name, fitted("Weather One", 30));
}

TEST_F(DirectoryEditorTest, ACancelledEditLeavesTheFileAlone) {
  const std::filesystem::path file = tp.dir() / "avduat.dat";
  const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, old);
  // The empty parity edit gets one Esc and the telephone edit with 12 typed gets two; the last two
  // leave the editor and the program.
  tp.terminal.type("cP\x1bT12\x1b\x1b").key(keys::kEsc).key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(std::filesystem::last_write_time(file), old);
}

TEST_F(DirectoryEditorTest, AnEmptyNameBlanksItAndTheEntryCannotBeDialed) {
  StoredSettings stored;
  stored.selectedEntry = 1;
  writeSettings(stored);
  // An empty answer is accepted for a name, unlike for parity, and stores 30 spaces. Enter on the
  // dial screen then beeps instead of dialing.
  tp.terminal.type("cn\r").key(keys::kEsc).key(keys::kEnter);
  check([&] { EXPECT_EQ(tp.terminal.beeps(), 1); });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(entryOf(settingsFile().dialingDirectory, 1).name, std::string(30, ' '));
  EXPECT_TRUE(modem.writes().empty());
}

}  // namespace
}  // namespace duat
