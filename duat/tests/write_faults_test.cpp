#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "duat/model/settings_file.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/scripted_modem.h"
#include "testing/doubles/state_file_text.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/fault_injection.h"

namespace duat {
namespace {

using suite::testing::FaultCase;
using suite::testing::FaultedProgram;

const std::string kDuat = SUITE_BIN_DIR "/avduat";
const std::string kDialScreen = "D U A T   C O M M U N I C A T I O N";
const std::string kPrinted = "report.prn";
// With the lock the program holds on its dialing directory while it runs.
const std::vector<std::string> kFiles = {"state.txt", "avduat.dat", "duat.tmp", kPrinted, "avduat.lck"};

class WriteFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({kDuat, SUITE_BIN_DIR "/avrt"}, {suite::testing::kStrace});
  }
};

// The program on the manual entry N81 of a scripted modem, under strace
// with one fault; the fault comes once, so the next attempt meets none.
class DuatRun : public FaultedProgram {
 public:
  explicit DuatRun(const FaultCase& fault) : FaultedProgram(fault) {
    files.writeFile("state.txt", suite::testing::stateFileText({.textColor = 7, .backgroundColor = 1}));
    StoredSettings stored;
    stored.selectedEntry = 10;
    files.writeFile("avduat.dat", settingsFileBytes(stored));
    settings = files.readFile("avduat.dat");
  }
  ::testing::AssertionResult start() {
    return FaultedProgram::start(
        kDuat, {"state.txt"}, kDialScreen,
        {{"AV_COM1", modem.devicePath()}, {"AV_LPT1", (files.dir() / kPrinted).string()}});
  }
  // Opens the line and takes what the modem sends until the screen shows it.
  ::testing::AssertionResult connectAndReceive(const std::string& text) {
    if (auto terminal = shows({"Enter"}, "Alt-H (Hang up/return to dial screen)"); !terminal) return terminal;
    modem.send(text + "\r\n");
    return shows({}, text);
  }
  // What the capture holds after its four header lines.
  std::string captured() const {
    const std::string capture = files.readFile("duat.tmp");
    if (!capture.starts_with("Aviscribe DUAT Weather Briefing\r\n")) return "no header: " + capture;
    return capture.substr(capture.find(" \r\n") + 3);
  }
  // The last report printed with P on the dial screen, once it has ended.
  std::string printedReport() {
    tmux.sendKeys({"p"});
    suite::testing::waitUntil([&] { return files.readFile(kPrinted).ends_with("\f\r\n"); },
                              std::chrono::seconds(10));
    return files.readFile(kPrinted);
  }
  // A connection with no fault is captured whole and hung up, and Esc
  // leaves to the menu.
  void nextConnectionWorks() {
    ASSERT_TRUE(connectAndReceive("OK"));
    ASSERT_TRUE(shows({"M-h"}, "Do you wish to print a DUAT report (Y/N)?"));
    ASSERT_TRUE(shows({"n"}, kDialScreen));
    EXPECT_EQ(captured(), "OK\r\n");
    ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
    EXPECT_TRUE(quitTheMenu());
  }

  suite::testing::ScriptedModem modem;
  std::string settings;
};

TEST_F(WriteFaultsTest, AFailingCallOfTheSettingsSaveKeepsTheOldFileAndTheNextEscSavesIt) {
  const FaultCase faults[] = {
      {"the fsync", {"fsync", "EIO"}, "/.avduat.dat.", "Program error 75"},
      {"the rename", {suite::testing::kRenames, "EIO"}, "/avduat.dat\"", "Program error 75"},
  };
  for (const FaultCase& fault : faults) {
    SCOPED_TRACE(fault.what);
    DuatRun run(fault);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.shows({"Up"}, "Manual E71"));
    ASSERT_TRUE(run.shows({"Escape"}, fault.shown));
    EXPECT_EQ(run.files.readFile("avduat.dat"), run.settings);
    EXPECT_EQ(run.filesBeside(kFiles), std::vector<std::string>{});
    EXPECT_TRUE(run.injectedAsPlanned());

    ASSERT_TRUE(run.shows({"Space"}, kDialScreen));
    ASSERT_TRUE(run.shows({"Escape"}, "S U I T E   M E N U"));
    EXPECT_TRUE(run.quitTheMenu());
    const SettingsRead saved = readSettingsBytes(run.files.readFile("avduat.dat"));
    EXPECT_TRUE(saved.complete());
    EXPECT_EQ(saved.stored.selectedEntry, 9);
  }
}

// What was captured before the failure stays; the failure closes the line
// and shows its program error.
TEST_F(WriteFaultsTest, AFailingCallOfTheCaptureKeepsWhatCameBeforeAndTheNextConnectionCaptures) {
  const FaultCase faults[] = {
      {"a write mid-briefing", {"write", "ENOSPC", "duat.tmp", "3"}, "duat.tmp>", "Program error 61"},
      {"the fsync at the hang-up", {"fsync", "EIO", "duat.tmp"}, "duat.tmp>", "Program error 75"},
  };
  for (const FaultCase& fault : faults) {
    SCOPED_TRACE(fault.what);
    DuatRun run(fault);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.connectAndReceive("CONNECT 1200"));
    std::string kept = "CONNECT 1200\r\n";
    run.modem.send("BRIEFING\r\n");
    if (fault.fault.syscalls == "fsync") {
      ASSERT_TRUE(run.shows({}, "BRIEFING"));
      kept += "BRIEFING\r\n";
      run.tmux.sendKeys({"M-h"});
      EXPECT_TRUE(run.modem.waitForReceived("+++ATH0\r"));
    }
    ASSERT_TRUE(run.shows({}, fault.shown));
    EXPECT_EQ(run.captured(), kept);
    EXPECT_EQ(run.files.readFile("avduat.dat"), run.settings);
    EXPECT_EQ(run.filesBeside(kFiles), std::vector<std::string>{});
    EXPECT_TRUE(run.injectedAsPlanned());
    // A key ends the failure's pause; what was captured prints.
    ASSERT_TRUE(run.shows({"Space"}, kDialScreen));
    const std::string report = run.printedReport();
    EXPECT_NE(report.find("\r\n" + kept + "\f\r\n"), std::string::npos) << report;
    run.nextConnectionWorks();
  }
}

}  // namespace
}  // namespace duat
