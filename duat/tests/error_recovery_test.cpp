/*
 * Checks what a failed read or save of the settings leaves on the screen, in memory and on disk.
 * The tests queue keys, pauses and checks on a scripted terminal, and runDuat then plays them in
 * order, so checks inside the script see the program midway and those after runDuat see the files
 * it left. Code outside the script, such as the first change of permissions, takes effect before
 * the program starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "duat/model/failure_messages.h"
#include "duat/tests/duat_fixture.h"
#include "suite/program/failures.h"
#include "testing/doubles/tiny_filesystem.h"

namespace duat {
namespace {

namespace keys = suite::keys;
namespace fs = std::filesystem;

using suite::testing::entriesOf;

TEST(FailureMessage, TheFourDeviceCodesHaveTheirOwnAndTheRestAreProgramErrors) {
  struct Case {
    int code;
    const char* message;
  };
  // A program error ends in a blank, so the screen checks below compare 17 characters: 14 for the
  // words and their blanks, two digits and that last blank.
  const Case cases[] = {
      {57, "Device I/O error - unable to communicate"},
      {25, "Device fault - unable to communicate"},
      {24, "Device timeout - unable to communicate"},
      {68, "Device unavailable - unable to communicate"},
      {62, "Program error 62 "},
      {27, "Program error 27 "},
  };
  for (const Case& c : cases) EXPECT_EQ(failureMessage(c.code), c.message) << c.code;
  EXPECT_EQ(suite::fileFailure({suite::DiskError::diskFull, ""}), suite::failure::kDiskFull);
  EXPECT_EQ(suite::fileFailure({suite::DiskError::accessDenied, ""}), suite::failure::kPermissionDenied);
  EXPECT_EQ(suite::printerFailure(suite::printer_status::kTimeOut), 24);
  EXPECT_EQ(suite::printerFailure(suite::printer_status::kIoError), 57);
}

class ErrorRecoveryTest : public DuatTest {};

TEST_F(ErrorRecoveryTest, AShortSettingsFileIsAProgramErrorKeepsWhatWasReadAndIsNotRewritten) {
  // The file ends after three values. These must stay, while the selection, not reached, keeps its
  // default of entry 1 on row 10.
  tp.writeFile("avduat.dat", "2400\r\n3\r\nP\r\n");
  tp.terminal.then([&] {
    EXPECT_EQ(tp.row(8).substr(0, 26), "         Program error 62 ");
    EXPECT_EQ(tp.terminal.beeps(), 1);
  });
  tp.terminal.key(suite::Key::character(' ')).then([&] {
    EXPECT_EQ(tp.terminal.steadyMs(), 0) << "a key ends the pause early";
    EXPECT_EQ(tp.text(3, 59, 4), "2400");
    EXPECT_EQ(tp.text(4, 59, 1), "3");
    EXPECT_EQ(tp.text(5, 59, 5), "PULSE");
    EXPECT_EQ(tp.text(10, 40, 17), "Lockheed DataPlan");
    EXPECT_EQ(tp.attr(10, 40), highlight());
  });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  // Leaving without a change must not write, or the partly read settings would replace the file.
  EXPECT_EQ(tp.readFile("avduat.dat"), "2400\r\n3\r\nP\r\n");
}

TEST_F(ErrorRecoveryTest, AFailedSaveKeepsTheChangeSoTheNextEscTriesAgain) {
  writeSettings(StoredSettings{});
  const std::string before = tp.readFile("avduat.dat");
  fs::permissions(tp.dir() / "avduat.dat", fs::perms::owner_read);
  tp.terminal.key(keys::kDown).key(keys::kEsc);
  check([&] {
    EXPECT_EQ(tp.text(8, 10, 17), "Program error 70 ");
    EXPECT_EQ(tp.readFile("avduat.dat"), before);
  });
  tp.terminal.wait(5000).then([&] {
    EXPECT_EQ(tp.attr(11, 40), highlight()) << "entry 2 still selected";
    // Given back between the two Esc keys, so the second one saves the change still held in
    // memory.
    fs::permissions(tp.dir() / "avduat.dat", fs::perms::owner_read | fs::perms::owner_write);
  });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(settingsFile().selectedEntry, 2);
}

TEST_F(ErrorRecoveryTest, AFullDiskFailsTheSaveAndLeavesTheOldFileUntilThereIsRoom) {
  suite::testing::TinyFilesystem tiny(tp.dir(), 64);
  if (!tiny.mounted()) GTEST_SKIP() << "a tiny file system to fill needs root to be mounted";
  // Written after the mount, which would hide a file put there earlier.
  writeSettings(StoredSettings{});
  const std::string before = tp.readFile("avduat.dat");
  tiny.fill();
  tp.terminal.key(keys::kDown).key(keys::kEsc);
  check([&] {
    EXPECT_EQ(tp.text(8, 10, 17), "Program error 61 ");
    EXPECT_EQ(tp.readFile("avduat.dat"), before);
    // No half-written or temporary file may stay beside the old one.
    EXPECT_EQ(entriesOf(tp.dir()), (std::vector<std::string>{"avduat.dat", "filler"}));
  });
  tp.terminal.wait(5000).then([&] {
    EXPECT_EQ(tp.attr(11, 40), highlight()) << "entry 2 still selected";
    tiny.makeRoom();
  });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_EQ(settingsFile().selectedEntry, 2);
}

TEST_F(ErrorRecoveryTest, AFirstStartThatCannotWriteTheDefaultsSaysSoAndStillLeaves) {
  // A directory under the settings file's name blocks the write, and its capitals show that names
  // are matched without regard to case.
  fs::create_directory(tp.dir() / "AVDUAT.DAT");
  tp.terminal.then([&] { EXPECT_EQ(tp.text(8, 10, 17), "Program error 70 "); });
  tp.terminal.wait(5000).then([&] { EXPECT_EQ(tp.text(10, 40, 17), "Lockheed DataPlan"); });
  tp.terminal.key(keys::kEsc);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::startMenu);
  EXPECT_TRUE(fs::is_directory(tp.dir() / "AVDUAT.DAT"));
}

TEST_F(ErrorRecoveryTest, AnEndAskedByTheSystemSavesAChangeWithoutAQuestion) {
  writeSettings(StoredSettings{});
  // Up from entry 1 wraps round to entry 10, which is the change to be saved.
  tp.terminal.key(keys::kUp).endRequest(suite::EndRequest::hangUp);
  EXPECT_EQ(runDuat().next, suite::ProgramEnd::Next::endRequested);
  EXPECT_EQ(settingsFile().selectedEntry, 10);
}

}  // namespace
}  // namespace duat
