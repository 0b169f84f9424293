/*
 * Runs the real avduat program in a terminal and checks calls made through its built-in modem to
 * Telnet services on the loopback address. A test writes the settings file, starts the program
 * with startWith, sends keys and waits for text on the screen, then hangs up and compares the
 * capture file. The comparison comes after hangUp, because the hang-up adds its own lines to the
 * capture. One test follows a complete call, the other three calls that fail or break off.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "duat/model/settings_file.h"
#include "suite/host/io/loopback_socket.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/scripted_telnet_service.h"
#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace duat {
namespace {

using suite::testing::ScriptedTelnetService;
using suite::testing::TelnetScript;

const std::string kDuat = SUITE_BIN_DIR "/avduat";
const std::string kMenu = SUITE_BIN_DIR "/avrt";
constexpr std::string_view kWelcome = "WELCOME TO THE BRIEFING SERVICE\r\n";
// What the modem adds to a capture when the program hangs up: the escape
// answered, then the hang-up command echoed and answered.
constexpr std::string_view kOnlineHangUp = "\r\nOK\r\nATH0\r\r\nOK\r\n";
// The same from command mode, where the escape characters are echoed.
constexpr std::string_view kCommandHangUp = "+++ATH0\r\r\nOK\r\n";

std::string everyByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// avduat with the built-in modem as serial port 1, in a directory of its own.
class BuiltInModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({kDuat, kMenu});
    files.writeFile("state.txt", suite::testing::stateFileText(suite::testing::withUsualColors({})));
  }
  // The settings file has to be there before the program starts. The assertions here return only
  // from this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
  void startWith(const StoredSettings& settings) {
    files.writeFile("avduat.dat", settingsFileBytes(settings));
    ASSERT_TRUE(tmux.start(kDuat, {"state.txt"}, files.dir(), {{"AV_COM1", "modem:tcp"}}));
    ASSERT_TRUE(tmux.waitFor("D U A T   C O M M U N I C A T I O N")) << tmux.screen();
  }
  ::testing::AssertionResult shows(const std::vector<std::string>& keys, const std::string& shown) {
    tmux.sendKeys(keys);
    if (tmux.waitFor(shown)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << shown << "\" on\n" << tmux.screen();
  }
  // Alt-H, no report, and the dial screen again.
  ::testing::AssertionResult hangUp() {
    if (auto asked = shows({"M-h"}, "Do you wish to print a DUAT report (Y/N)?"); !asked) return asked;
    return shows({"n"}, "D U A T   C O M M U N I C A T I O N");
  }
  std::string captured() {
    const std::string capture = files.readFile("duat.tmp");
    // The header ends at the first line that holds a single space, and the 5 skipped is the length
    // of that mark. Without the mark the whole file is returned, so a failed comparison shows
    // everything.
    const std::size_t header = capture.find("\r\n \r\n");
    return header == std::string::npos ? capture : capture.substr(header + 5);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> lines;
    std::istringstream screen(tmux.screen());
    for (std::string line; std::getline(screen, line);) lines.push_back(line);
    return lines;
  }

  suite::testing::TestPlatform files;
  suite::testing::TmuxDriver tmux;
};

// The briefing holds all 256 byte values, so 0xFF, which Telnet uses as its command byte, has to
// arrive in the capture as plain data.
TEST_F(BuiltInModemTest, ATelnetBriefingIsCapturedWholeTypedKeysGoOutAndNoNegotiationIsSeen) {
  const std::string briefing = everyByte() + "\r\nEND OF BRIEFING\r\n";
  ScriptedTelnetService service(TelnetScript{std::string(kWelcome), briefing, std::nullopt});
  // Entry 1 is dialed as 555-0100, and this file gives the address and port for that number; the
  // port is known only once the service runs.
  files.writeFile("avphone.dat",
                  "# the briefing service\r\n555-0100 127.0.0.1:" + std::to_string(service.port()) + "\r\n");
  StoredSettings settings;
  entryOf(settings.dialingDirectory, 1).telephone = fitted("555-0100", kTelephoneWidth);
  ASSERT_NO_FATAL_FAILURE(startWith(settings));
  ASSERT_TRUE(shows({"Enter"}, "WELCOME TO THE BRIEFING SERVICE"));
  const std::vector<std::string> window = rows();
  ASSERT_GE(window.size(), 6U);
  EXPECT_EQ(std::vector<std::string>(window.begin(), window.begin() + 6),
            (std::vector<std::string>{"Dialing Lockheed DataPlan . . .", "ATDT555-0100", "", "CONNECT 1200",
                                      "WELCOME TO THE BRIEFING SERVICE", ""}))
      << tmux.screen();

  // Online and idle, the program waits on no CPU.
  const double before = tmux.cpuSeconds();
  // One second online may cost less than 0.05 seconds of processor time, which a loop that polls
  // without waiting would exceed.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(tmux.cpuSeconds() - before, 0.05);

  tmux.typeText("abc");
  tmux.sendKeys({"Enter"});
  EXPECT_TRUE(service.waitForTyped("abc\r")) << service.typed();
  ASSERT_TRUE(tmux.waitFor("END OF BRIEFING")) << tmux.screen();
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDT555-0100\r\r\nCONNECT 1200\r\n" + std::string(kWelcome) + briefing +
                            std::string(kOnlineHangUp));
  EXPECT_EQ(service.typed(), "abc\r") << "the escape never reached the service";
  const std::string answers = service.answers();
  // The lengths are given because the strings hold NUL bytes, at which a plain literal would end.
  // The first is split in two because the D of DUMB is a hex digit and would be read as part of
  // the escape before it.
  for (const std::string& answer :
       {std::string("\xff\xfa\x18\x00"
                    "DUMB\xff\xf0",
                    10),
        std::string("\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0", 9), std::string("\xff\xfc\x22")})
    EXPECT_NE(answers.find(answer), std::string::npos) << "the terminal type, the window, no line mode";
  EXPECT_TRUE(suite::testing::waitUntil([&] { return service.callerGone(); }, std::chrono::seconds(5)))
      << "the connection closed at the hang-up";

  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

TEST_F(BuiltInModemTest, ARefusedPortAnUnknownHostAndACutBriefingShowTheModemsAnswerAndKeepTheCapture) {
  const std::string briefing = everyByte() + everyByte();
  // The briefing is 512 bytes and is cut after 300: one full run of 256 and 44 bytes of the
  // second, so a 0xFF is among them.
  ScriptedTelnetService cut(TelnetScript{std::string(kWelcome), briefing, 300});
  const std::string refused = "127.0.0.1:" + std::to_string(suite::host::refusingLoopbackPort());
  const std::string cutService = "127.0.0.1:" + std::to_string(cut.port());
  StoredSettings settings;
  const std::string telephones[] = {refused, "NO-SUCH-HOST.INVALID", cutService};
  for (int entry = 1; entry <= 3; ++entry) {
    entryOf(settings.dialingDirectory, entry).name = fitted("Service " + std::to_string(entry), kNameWidth);
    entryOf(settings.dialingDirectory, entry).telephone = fitted(telephones[entry - 1], kTelephoneWidth);
  }
  ASSERT_NO_FATAL_FAILURE(startWith(settings));

  ASSERT_TRUE(shows({"Enter"}, "BUSY"));
  ASSERT_TRUE(hangUp());
  // No connection was made, so the modem is still in command mode and echoes the escape
  // characters.
  EXPECT_EQ(captured(), "ATDT" + refused + "\r\r\nBUSY\r\n" + std::string(kCommandHangUp));

  // The selection stays through a connection, so one Down goes from entry 1 to entry 2.
  ASSERT_TRUE(shows({"Down", "Enter"}, "NO CARRIER"));
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDTNO-SUCH-HOST.INVALID\r\r\nNO CARRIER\r\n" + std::string(kCommandHangUp));

  ASSERT_TRUE(shows({"Down", "Enter"}, "WELCOME TO THE BRIEFING SERVICE"));
  ASSERT_TRUE(shows({"Enter"}, "NO CARRIER"));
  ASSERT_TRUE(hangUp());
  // The lost connection puts the modem back in command mode, hence the same ending as for the
  // calls that failed.
  EXPECT_EQ(captured(), "ATDT" + cutService + "\r\r\nCONNECT 1200\r\n" + std::string(kWelcome) +
                            briefing.substr(0, 300) + "\r\nNO CARRIER\r\n" + std::string(kCommandHangUp));
  ASSERT_TRUE(shows({"Escape"}, "S U I T E   M E N U"));
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
}

}  // namespace
}  // namespace duat
