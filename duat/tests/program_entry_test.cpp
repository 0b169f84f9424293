#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "duat/tests/duat_terminal.h"
#include "duat/tests/phone_book_session.h"
#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"

namespace duat {
namespace {

namespace fs = std::filesystem;
using suite::testing::waitUntil;

// What the modem adds to a capture when the program hangs up online, and
// from command mode (as in the telnet tests).
constexpr std::string_view kOnlineHangUp = "\r\nOK\r\nATH0\r\r\nOK\r\n";
constexpr std::string_view kCommandHangUp = "+++ATH0\r\r\nOK\r\n";
constexpr std::string_view kNoCarrier = "\r\nNO CARRIER\r\n";
// As in the hostile peer tests: nothing of avduat grows with what comes.
// The modem's side takes each piece in a string of its own, and
// AddressSanitizer keeps what is freed from use for a while (its
// quarantine, 256 MB at most): there the bound is that.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kGrowthBound = 256 * 1024 * 1024;
#else
constexpr std::size_t kGrowthBound = 4 * 1024 * 1024;
#endif
constexpr std::size_t kFloodBytes = 20 * 1000 * 1000;

std::string everyByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// Bytes as a terminal session's line delivers them: LF as CR LF.
std::string asDelivered(std::string_view bytes) {
  std::string delivered;
  for (const char byte : bytes) delivered += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  return delivered;
}

// The printf argument that writes bytes (octal escapes of %b).
std::string printfEscapes(std::string_view bytes) {
  std::string escapes;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    escapes += "\\0" + std::to_string(value / 64) + std::to_string(value / 8 % 8) + std::to_string(value % 8);
  }
  return escapes;
}

class ProgramEntryTest : public PhoneBookSession {
 protected:
  // The process group of the program, as it wrote it to program.pid.
  int programGroup() {
    int group = 0;
    waitUntil([&] { return files.readFile("program.pid").find('\n') != std::string::npos; },
              std::chrono::seconds(5));
    std::ifstream((files.dir() / "program.pid")) >> group;
    return group;
  }
  // Nothing of the program runs and avduat has no child left to collect.
  ::testing::AssertionResult nothingLeftOf(int group) {
    if (group <= 0) return ::testing::AssertionFailure() << "the program never told its group";
    if (!waitUntil([&] { return suite::host::runningProcessesOfGroup(group).empty(); },
                   std::chrono::seconds(3)))
      return ::testing::AssertionFailure() << "the program's group " << group << " still runs";
    if (!suite::host::zombieChildrenOf(tmux.pid()).empty())
      return ::testing::AssertionFailure() << "avduat left a child uncollected";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ProgramEntryTest, ABriefingProgramIsCapturedAsItsTerminalDeliversItAndTheHangUpEndsIt) {
  const std::string briefing = "BRIEFING:" + everyByte() + "\nEND OF BRIEFING\n";
  files.writeFile("briefing.sh",
                  "#!/bin/sh\n"
                  "echo $$ >program.pid\n"
                  "echo \"TERM=$TERM SIZE=$(stty size) FDS=$(ls /proc/self/fd | tr '\\n' ' ')\"\n"
                  "printf '%b' '" +
                      printfEscapes(briefing) +
                      "'\n"
                      "while read line; do echo \"GOT $line\"; done\n");
  fs::permissions((files.dir() / "briefing.sh"), fs::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(startWith("555-0201 exec:./briefing.sh\n", 1));
  ASSERT_TRUE(shows({"Enter"}, "END OF BRIEFING"));
  const int group = programGroup();

  // Online and idle, avduat and the program's line wait on no CPU.
  const double before = tmux.cpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(tmux.cpuSeconds() - before, 0.05);

  tmux.typeText("abc");
  ASSERT_TRUE(shows({"Enter"}, "GOT abc"));
  ASSERT_TRUE(hangUp());
  // The terminal's own echo of the typed line, then the program's answer.
  EXPECT_EQ(captured(),
            "ATDT555-0201\r\r\nCONNECT 1200\r\n"
            "TERM=dumb SIZE=24 80 FDS=0 1 2 3 \r\n" +
                asDelivered(briefing) + "abc\r\nGOT abc\r\n" + std::string(kOnlineHangUp));
  EXPECT_TRUE(nothingLeftOf(group));
  ASSERT_NO_FATAL_FAILURE(leave());
  EXPECT_EQ(files.readFile("stderr.txt"), "");
}

TEST_F(ProgramEntryTest, HostileProgramsEndAsAnyFarEndDoesAndLeaveNothingBehind) {
  std::string flood = suite::testing::pseudoRandomBytes(kFloodBytes);
  // Without LF, the flood arrives as it is.
  for (char& byte : flood) byte = byte == '\n' ? 'n' : byte;
  files.writeFile("flood.bin", flood);
  ASSERT_NO_FATAL_FAILURE(startWith(
      "555-0201 exec:sh -c 'echo $$ >program.pid; echo GONE AT ONCE'\n"
      "555-0202 exec:sh -c 'echo $$ >program.pid; exec sleep 1000'\n"
      "555-0203 exec:sh -c 'echo $$ >program.pid; exec cat flood.bin'\n"
      "555-0204 exec:sh -c 'trap \"\" HUP; echo $$ >program.pid; echo DEAF; while :; do sleep 1; done'\n",
      4));
  const std::string connected = "\r\r\nCONNECT 1200\r\n";

  ASSERT_TRUE(shows({"Enter"}, "NO CARRIER"));
  int group = programGroup();
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDT555-0201" + connected + "GONE AT ONCE\r\n" + std::string(kNoCarrier) +
                            std::string(kCommandHangUp));
  EXPECT_TRUE(nothingLeftOf(group)) << "exits at once";

  std::filesystem::remove((files.dir() / "program.pid"));
  ASSERT_TRUE(shows({"Down", "Enter"}, "CONNECT 1200"));
  group = programGroup();
  const double before = tmux.cpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(tmux.cpuSeconds() - before, 0.05) << "a program that never writes costs nothing";
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDT555-0202" + connected + std::string(kOnlineHangUp));
  EXPECT_TRUE(nothingLeftOf(group)) << "never writes";

  std::filesystem::remove((files.dir() / "program.pid"));
  const std::size_t memoryBefore = suite::host::peakMemoryBytes(tmux.pid());
  tmux.sendKeys({"Down", "Enter"});
  const std::string flooded = "ATDT555-0203" + connected + flood + std::string(kNoCarrier);
  EXPECT_TRUE(waitUntil([&] { return captured().size() >= flooded.size(); }, std::chrono::seconds(120)));
  group = programGroup();
  ASSERT_TRUE(tmux.waitFor("NO CARRIER")) << tmux.screen();
  EXPECT_LT(suite::host::peakMemoryBytes(tmux.pid()), memoryBefore + kGrowthBound);
  ASSERT_TRUE(hangUp());
  EXPECT_TRUE(captured() == flooded + std::string(kCommandHangUp)) << "the flood's capture is not exact";
  EXPECT_TRUE(nothingLeftOf(group)) << "floods";

  std::filesystem::remove((files.dir() / "program.pid"));
  ASSERT_TRUE(shows({"Down", "Enter"}, "DEAF"));
  group = programGroup();
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDT555-0204" + connected + "DEAF\r\n" + std::string(kOnlineHangUp));
  EXPECT_TRUE(nothingLeftOf(group)) << "ignores SIGHUP";

  // Closing the window while online ends avduat by its hang-up, and the
  // program with it.
  std::filesystem::remove((files.dir() / "program.pid"));
  ASSERT_TRUE(shows({"Up", "Up", "Enter"}, "CONNECT 1200"));
  group = programGroup();
  tmux.closeWindow();
  EXPECT_TRUE(
      waitUntil([&] { return suite::host::runningProcessesOfGroup(group).empty(); }, std::chrono::seconds(5)))
      << "the program outlived avduat";
}

TEST_F(ProgramEntryTest, RefusedEntriesStartNothingAndAvduatSaysWhyWhenItEnds) {
  const std::string book =
      "555-0201 exec:sh -c 'touch started'\n"
      "555-0202 exec:sh -c 'touch started\n"
      "555-0203 exec:no-such-briefing-program KDEN\n";
  ASSERT_NO_FATAL_FAILURE(
      startWith(book, 3, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write));
  ASSERT_TRUE(shows({"Enter"}, "NO CARRIER"));
  ASSERT_TRUE(hangUp());
  // The book refused, the number is in none: the modem answers at once and
  // echoes the dial command's second CR.
  EXPECT_EQ(captured(), "ATDT555-0201\r\r\nNO CARRIER\r\n\r" + std::string(kCommandHangUp));
  fs::permissions((files.dir() / "avphone.dat"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(shows({"Down", "Enter"}, "NO CARRIER"));
  ASSERT_TRUE(hangUp());
  ASSERT_TRUE(shows({"Down", "Enter"}, "NO CARRIER"));
  ASSERT_TRUE(hangUp());
  EXPECT_EQ(captured(), "ATDT555-0203\r\r\nNO CARRIER\r\n" + std::string(kCommandHangUp));
  ASSERT_NO_FATAL_FAILURE(leave());
  EXPECT_FALSE(fs::exists((files.dir() / "started"))) << "a refused entry ran";
  EXPECT_EQ(files.readFile("stderr.txt"),
            "avduat: avphone.dat is not used: its group or others may write to it (chmod go-w avphone.dat)\n"
            "avduat: avphone.dat line 2: an unterminated quote ('): nothing is started\n"
            "avduat: avphone.dat: no-such-briefing-program: not found on the PATH\n");
}

TEST_F(ProgramEntryTest, TheWeatherBriefingExampleAsksForTheAirportsGivenAndEnds) {
  // A curl that tells what it was asked, so no network is needed.
  files.writeFile("bin/curl", "#!/bin/sh\necho \"curl $*\"\n");
  fs::permissions(files.dir() / "bin" / "curl", fs::perms::owner_all);
  const std::string example = "exec:sh " SUITE_SOURCE_DIR "/doc/examples/weather-briefing ";
  ASSERT_NO_FATAL_FAILURE(startWith("555-0201 " + example + "kden KBOU\n555-0202 " + example + "'K;EN'\n", 2,
                                    fs::perms::owner_read | fs::perms::owner_write,
                                    (files.dir() / "bin").string()));
  ASSERT_TRUE(shows({"Enter"}, "NO CARRIER"));
  const std::string capture = captured();
  const std::string asked =
      " --fail --silent --show-error --max-time 30 --proto =https https://aviationweather.gov/api/data/";
  for (const std::string& text : {std::string("WEATHER BRIEFING FOR KDEN,KBOU\r\n"),
                                  "METAR\r\ncurl" + asked + "metar?ids=KDEN,KBOU&format=raw\r\n",
                                  "TAF\r\ncurl" + asked + "taf?ids=KDEN,KBOU&format=raw\r\n",
                                  std::string("END OF BRIEFING\r\n\r\nNO CARRIER\r\n")})
    EXPECT_NE(capture.find(text), std::string::npos) << text << " is not in\n" << capture;
  ASSERT_TRUE(hangUp());
  ASSERT_TRUE(shows({"Down", "Enter"}, "NO CARRIER"));
  EXPECT_NE(captured().find("weather-briefing: K;EN is not an ICAO identifier"), std::string::npos)
      << captured();
  EXPECT_EQ(captured().find("curl"), std::string::npos) << "nothing asked for a bad identifier";
  ASSERT_TRUE(hangUp());
}

}  // namespace
}  // namespace duat
