/*
 * Drives the built avduat and avrt programs in tmux from the keyboard to the files they leave,
 * with a scripted modem on serial port 1. Each test starts a program in the fixture's directory,
 * sends keys, waits for text on the screen or bytes at the modem, and then compares the capture,
 * report, settings or state file byte for byte. The steps depend on each other, so most are
 * ASSERTs that end the test with the current screen.
 */
#include "testing/e2e/end_to_end.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "duat/model/service_numbers.h"
#include "duat/model/settings_file.h"
#include "testing/doubles/scripted_modem.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/tmux_driver.h"

namespace duat {
namespace {

using suite::testing::TmuxDriver;

const std::string kDuat = SUITE_BIN_DIR "/avduat";
const std::string kMenu = SUITE_BIN_DIR "/avrt";
// Kept as one constant because the menu test compares the file with it again at the end.
const std::string kState = suite::testing::stateFileText(suite::testing::withUsualColors({}));

// A capture of CR LF lines as the report prints it, 50 lines a page.
std::string pagesOf(const std::string& capture) {
  std::string pages;
  int lines = 0;
  // Only lines closed by CR LF are copied; a tail without one would be left out.
  for (std::size_t start = 0, end = 0; (end = capture.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    pages += capture.substr(start, end + 2 - start);
    if (++lines % 50 == 0) pages += "\f\r\n";
  }
  return pages + "\f\r\n";
}

class DuatEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({kDuat, kMenu});
    files.writeFile("state.txt", kState);
  }
  bool start() {
    return tmux.start(kDuat, {"state.txt"}, files.dir(),
                      {{"AV_COM1", modem.devicePath()}, {"AV_LPT1", (files.dir() / "report.prn").string()}});
  }
  ::testing::AssertionResult shows(const std::vector<std::string>& keys, const std::string& shown) {
    // Choose a text that the screen does not show before the keys, or the wait may succeed without
    // them having done anything.
    tmux.sendKeys(keys);
    if (tmux.waitFor(shown)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << shown << "\" on\n" << tmux.screen();
  }
  ::testing::AssertionResult modemGets(const std::string& bytes) {
    if (modem.waitForReceived(bytes)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the modem did not get the bytes; it has: " << modem.received() << "\nscreen:\n"
           << tmux.screen();
  }

  // Members are destroyed in reverse order, so tmux goes first, while the modem's line and the
  // directory still exist.
  suite::testing::TestPlatform files;  // its directory is the program's
  suite::testing::ScriptedModem modem;
  TmuxDriver tmux;
};

TEST_F(DuatEndToEndTest, DialReceiveHangUpPrintAndLeaveWithTheTerminalIdleOnNoCpu) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(tmux.waitFor("D U A T   C O M M U N I C A T I O N")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("\xe2\x86\x91 \xe2\x86\x93    B S T D   Escape")) << tmux.screen();
  ASSERT_TRUE(shows({"Enter"}, "Dialing Lockheed DataPlan . . ."));
  // No settings file was written, so this is the number dialed by default.
  const std::string dial = "ATDT" + std::string(kFirstServiceTelephone) + "\r\r";
  ASSERT_TRUE(modemGets(dial));
  modem.send("CONNECT 1200\r\nWELCOME TO DUAT\r\n");
  ASSERT_TRUE(tmux.waitFor("WELCOME TO DUAT")) << tmux.screen();

  // Waiting for the line and the keyboard takes no time of its own.
  const double before = tmux.cpuSeconds();
  // A loop that polled without blocking would use close to two seconds of processor time here; the
  // bound of 0.1 allows 5 percent.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_LT(tmux.cpuSeconds() - before, 0.1);

  tmux.typeText("abc");
  ASSERT_TRUE(modemGets(dial + "abc"));
  std::string flood;
  for (int line = 1; line <= 3000; ++line) flood += "BRIEFING LINE " + std::to_string(line) + "\r\n";
  modem.send(flood);
  ASSERT_TRUE(tmux.waitFor("BRIEFING LINE 3000")) << tmux.screen();

  ASSERT_TRUE(shows({"M-h"}, "Disconnecting . . ."));
  // The expected bytes grow from step to step. Here ATH0 is not expected yet: it follows once the
  // test, playing the modem, has answered the escape with OK.
  ASSERT_TRUE(modemGets(dial + "abc+++"));
  modem.send("OK\r\n");
  ASSERT_TRUE(modemGets(dial + "abc+++ATH0\r"));
  ASSERT_TRUE(tmux.waitFor("Do you wish to print a DUAT report (Y/N)?")) << tmux.screen();
  ASSERT_TRUE(shows({"y"}, "D U A T   C O M M U N I C A T I O N"));

  const std::string capture = files.readFile("duat.tmp");
  // What the program sent is absent, since the test echoes nothing back; the OK that answered the
  // escape is part of the capture.
  const std::string received = "CONNECT 1200\r\nWELCOME TO DUAT\r\n" + flood + "OK\r\n";
  // Checked first because the subtraction below would wrap around for a shorter capture and make
  // substr throw.
  ASSERT_GE(capture.size(), received.size());
  // 31 characters of title and CR LF make 33.
  EXPECT_EQ(capture.substr(0, 33), "Aviscribe DUAT Weather Briefing\r\n");
  EXPECT_EQ(capture.substr(capture.size() - received.size()), received);
  // The report prints the whole capture, header included; the line with the dot comes before the
  // first page and does not count towards its 50 lines.
  EXPECT_EQ(files.readFile("report.prn"), ".\r\n" + pagesOf(capture));

  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
  EXPECT_FALSE(modem.portOpen());
}

TEST_F(DuatEndToEndTest, AltHHangsUpInTheMiddleOfAFloodAndTheCaptureHoldsWhatCameByteForByte) {
  StoredSettings stored;
  // With this entry Enter leads straight to the terminal, so the test waits for no dial string.
  stored.selectedEntry = 10;
  files.writeFile("avduat.dat", settingsFileBytes(stored));
  ASSERT_TRUE(start());
  ASSERT_TRUE(shows({"Enter"}, "Alt-H (Hang up/return to dial screen)"));
  std::atomic<bool> flooding{true};
  std::atomic<std::size_t> sentBytes{0};
  // Belongs to the flood thread until join(); the main thread follows the progress through
  // sentBytes alone.
  std::string sent;
  std::thread flood([&] {
    for (int line = 1; flooding; ++line) {
      const std::string bytes = "FLOOD LINE " + std::to_string(line) + "\r\n";
      try {
        modem.line().send(bytes);
      } catch (const std::runtime_error&) {
        break;
      }
      sent += bytes;
      sentBytes = sent.size();
    }
  });
  // Alt-H once a megabyte has gone through the line and while it keeps coming.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The deadline lets a stuck line fail the test instead of hanging it.
  while (sentBytes < 1000000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The results are kept in variables and asserted after join(): an ASSERT here would return with
  // the thread still joinable, and its destructor would terminate the whole test program.
  const bool flowing = sentBytes >= 1000000 && tmux.waitFor("FLOOD LINE");
  tmux.sendKeys({"M-h"});
  const bool answered = tmux.waitFor("Disconnecting . . .", std::chrono::milliseconds(2000));
  flooding = false;
  flood.join();
  ASSERT_TRUE(flowing) << tmux.screen();
  ASSERT_TRUE(answered) << tmux.screen();
  ASSERT_TRUE(modemGets("+++ATH0\r"));
  ASSERT_TRUE(shows({"n"}, "D U A T   C O M M U N I C A T I O N"));
  const std::string capture = files.readFile("duat.tmp");
  // The header's last line is a single blank, so the received bytes start three characters after
  // it begins.
  const std::size_t header = capture.find(" \r\n") + 3;
  ASSERT_GT(capture.size(), header);
  const std::string received = capture.substr(header);
  EXPECT_GE(received.size(), 1000000U);
  // Only a prefix can match, because the flood may go on after the program has stopped capturing.
  // Any byte lost, doubled or changed before that point breaks the equality.
  EXPECT_EQ(received, sent.substr(0, received.size()));
  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
}

TEST_F(DuatEndToEndTest, TheMenuStartsDuatWithTheStateFileAndEscBringsItBack) {
  // The menu keeps the state's date when it is fixed, so the state is as the test wrote it.
  ASSERT_TRUE(tmux.start(
      kMenu, {"state.txt"}, files.dir(),
      {{"AV_COM1", modem.devicePath()}, {"AV_SUITE_DATE", suite::testing::StateFileFields{}.suiteDate}}));
  ASSERT_TRUE(tmux.waitFor("S U I T E   M E N U")) << tmux.screen();
  ASSERT_TRUE(shows({"5"}, "D U A T   C O M M U N I C A T I O N"));
  // Moves the selection from the first entry to the second, which gives the settings file
  // something new to save.
  ASSERT_TRUE(shows({"Down"}, "Type of dialing: TONE"));
  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  EXPECT_EQ(files.readFile("avduat.dat").substr(0, 6), "1200\r\n");
  // The CR LF on both sides makes this match a whole line, not a 2 inside another value.
  EXPECT_NE(files.readFile("avduat.dat").find("\r\n 2 \r\n"), std::string::npos) << "the selection saved";
  EXPECT_EQ(files.readFile("state.txt"), kState) << "the state goes back unchanged";
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

}  // namespace
}  // namespace duat
