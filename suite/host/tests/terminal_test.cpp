/*
 * Runs the avkeys tool on a terminal and checks how it decodes keys, draws, watches a line, idles
 * and leaves the terminal behind. Most tests drive it in tmux: startKeyShow waits for its title,
 * then expectKey sends a key and waits for the numbered line the tool prints for it. That number
 * is counted on both sides, so a key lost or split in two makes the next expectation fail. The
 * eight-bit test uses ProgramScreen instead, where raw bytes can be typed and the bells counted.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

const std::string kKeyShow = SUITE_BIN_DIR "/avkeys";

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { suite::testing::requireEndToEnd({kKeyShow}); }

  // Waiting for the title matters: keys sent before the tool has set up the terminal might not be
  // read as keys.
  void startKeyShow(const suite::testing::TmuxDriver::Environment& env = {}) {
    ASSERT_TRUE(tmux.start(kKeyShow, {}, dir.path(), env));
    ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  }

  // Sends one key and waits for the tool to show it as the next key read.
  void expectKey(const std::string& tmuxKey, const std::string& shown) {
    expectKey(std::vector{tmuxKey}, shown);
  }
  void expectKey(const std::vector<std::string>& tmuxKeys, const std::string& shown) {
    tmux.sendKeys(tmuxKeys);
    // The number tells a repeated key from its earlier showing: the first Home waits for "#1 Home
    // = 0,71", the next for "#2 Home = 0,71".
    const std::string line = "#" + std::to_string(++keysRead) + " " + shown;
    EXPECT_TRUE(tmux.waitFor(line)) << tmuxKeys.back() << " should show " << line << "\n" << tmux.screen();
  }

  TempDirectory dir;
  TmuxDriver tmux;
  // Must match the tool's own count. Keys sent without expectKey are not counted here, so a test
  // that mixes the two has to allow for that.
  int keysRead = 0;
};

TEST_F(TerminalTest, KeysDecodeToTheirPcCodes) {
  startKeyShow();
  // The left names are tmux's: DC is Delete, IC is Insert, M- is Alt and C- is Ctrl. A pair such
  // as 0,72 is a PC extended key, a zero followed by its scan code.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"Up", "Up = 0,72"},       {"Down", "Down = 0,80"},     {"Left", "Left = 0,75"},
      {"Right", "Right = 0,77"}, {"PgUp", "PgUp = 0,73"},     {"PgDn", "PgDn = 0,81"},
      {"DC", "Del = 0,83"},      {"Home", "Home = 0,71"},     {"End", "End = 0,79"},
      {"IC", "Ins = 0,82"},      {"F1", "F1 = 0,59"},         {"M-q", "Alt+Q = 0,16"},
      {"M-x", "Alt+X = 0,45"},   {"M-h", "Alt+H = 0,35"},     {"M-c", "Alt+C = 0,46"},
      {"Escape", "Esc = 27"},    {"BSpace", "Backspace = 8"}, {"Enter", "Enter = 13"},
      {"C-c", "Ctrl+C = 3"},     {"a", "'a' = 97"},
  };
  for (const auto& [tmuxKey, shown] : keys) expectKey(tmuxKey, shown);
  // F10 ends the tool, so there is no numbered line to wait for.
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

// Sequences of a terminal whose description is xterm's: some it names (with
// Shift or Ctrl among them), some it does not; each is one key.
TEST_F(TerminalTest, KeySequencesAreTheirKeysWhetherTheDescriptionNamesThemOrNot) {
  startKeyShow({{"TERM", "xterm-256color"}});
  // Each entry is one sequence in hex: 1b 5b 31 3b 35 48 is Esc [ 1 ; 5 H, Home with Ctrl, and
  // must show as plain Home. An unknown sequence must still be taken whole, or its leftover bytes
  // would count as further keys.
  const std::vector<std::pair<std::vector<std::string>, std::string>> keys = {
      {{"1b", "5b", "31", "7e"}, "Home = 0,71"},
      {{"1b", "5b", "37", "7e"}, "Home = 0,71"},
      {{"1b", "5b", "48"}, "Home = 0,71"},
      {{"1b", "4f", "48"}, "Home = 0,71"},
      {{"1b", "5b", "31", "3b", "35", "48"}, "Home = 0,71"},
      {{"1b", "5b", "34", "7e"}, "End = 0,79"},
      {{"1b", "5b", "38", "7e"}, "End = 0,79"},
      {{"1b", "4f", "46"}, "End = 0,79"},
      {{"1b", "5b", "32", "7e"}, "Ins = 0,82"},
      {{"1b", "5b", "33", "3b", "35", "7e"}, "Del = 0,83"},
      {{"1b", "5b", "35", "7e"}, "PgUp = 0,73"},
      {{"1b", "5b", "36", "3b", "32", "7e"}, "PgDn = 0,81"},
      {{"1b", "5b", "31", "3b", "32", "41"}, "Up = 0,72"},
      {{"1b", "5b", "31", "3b", "32", "50"}, "F1 = 0,59"},
      {{"1b", "5b", "39", "39", "7e"}, "Unknown = 0,0"},
      {{"1b", "5b", "32", "33", "7e"}, "Unknown = 0,0"},
      {{"1b", "5b", "5a"}, "Unknown = 0,0"},
      // A mouse report, which the description's mouse key begins.
      {{"1b", "5b", "3c", "30", "3b", "31", "30", "3b", "35", "4d"}, "Unknown = 0,0"},
      {{"1b", "78"}, "Alt+X = 0,45"},
  };
  for (const auto& [bytes, shown] : keys) {
    // With -H tmux takes the arguments as hex character codes and not as key names.
    std::vector<std::string> hex = {"-H"};
    hex.insert(hex.end(), bytes.begin(), bytes.end());
    expectKey(hex, shown);
  }
  // The nineteen sequences above took one number each, so this is expected as #20.
  expectKey("Escape", "Esc = 27");
}

// A byte with the high bit set that starts no character (0xD1, the Latin-1
// N tilde) is Alt+Q only on a terminal set to send 8-bit meta; elsewhere it
// beeps once and is no key. The screen counts the bells the tool rings.
TEST(TerminalKeys, AHighByteIsAltOnlyWhereTheTerminalIsSetToSendEightBitMeta) {
  suite::testing::requireEndToEnd({kKeyShow});
  // Without the setting the high byte takes no number and the a is #1, after one bell. With it the
  // high byte is key #1 and the a becomes #2, with no bell.
  const struct {
    const char* setting;
    std::u32string shown;
    std::size_t bells;
  } cases[] = {
      {nullptr, U"#1 'a' = 97", 1},
      {"", U"#1 'a' = 97", 1},
      {"1", U"#2 'a' = 97", 0},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.setting != nullptr ? std::string("AV_8BIT_META=") + each.setting : "unset");
    TempDirectory dir;
    suite::testing::ProgramScreen screen;
    std::vector<std::string> settings;
    // A null setting leaves the variable out altogether, while an empty one is passed on as empty;
    // both must behave alike.
    if (each.setting != nullptr) settings.push_back(std::string("AV_8BIT_META=") + each.setting);
    suite::testing::StartedProgram keyShow(kKeyShow, {"avkeys"}, suite::testing::programEnvironment(settings),
                                           dir.path(), screen);
    ASSERT_TRUE(
        suite::testing::waitUntil([&] { return screen.holds(U"Key show"); }, std::chrono::seconds(10)))
        << screen.shown();
    ASSERT_TRUE(screen.waitQuiet(100, std::chrono::seconds(5)));
    // Turned on only after the first drawing has settled, so that only output caused by the typed
    // bytes is searched for bells.
    screen.keepBytes(true);
    // 0xD1 without its top bit is 0x51, the letter Q, hence Alt+Q.
    screen.type("\xD1");
    // The pause keeps the two bytes apart, so the tool has dealt with the first before the a
    // arrives.
    ASSERT_TRUE(screen.waitQuiet(200, std::chrono::seconds(5)));
    screen.type("a");
    EXPECT_TRUE(suite::testing::waitUntil([&] { return screen.holds(each.shown); }, std::chrono::seconds(5)))
        << screen.shown();
    const std::string drawn = screen.keptBytes();
    EXPECT_EQ(static_cast<std::size_t>(std::count(drawn.begin(), drawn.end(), '\a')), each.bells);
    EXPECT_EQ(screen.holds(U"#1 Alt+Q = 0,16"), each.bells == 0) << screen.shown();
    // The tool says which form of Alt it reads.
    EXPECT_EQ(screen.rowHolds(2, U"Alt: Esc and the key, or the key with the eighth bit set"),
              each.bells == 0)
        << screen.shown();
  }
}

TEST_F(TerminalTest, TypedCharactersBecomeTheirCp437Byte) {
  startKeyShow();
  // The euro sign has no byte and is refused.
  tmux.typeText("é€x");
  // The x shows as #2, so the euro sign before it took no number. It is also the last key typed,
  // so once it shows, the line for é (byte 130 in code page 437) can be looked up without waiting.
  EXPECT_TRUE(tmux.waitFor("#2 'x' = 120")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("#1 Char+130 = 130"), std::string::npos) << tmux.screen();
}

TEST_F(TerminalTest, BytesShowAsGlyphsInDosColours) {
  startKeyShow();
  EXPECT_NE(tmux.screen().find("Glyphs: │─┬┴☺⌂Θé→←"), std::string::npos) << tmux.screen();
  const std::string colored = tmux.screenWithColors();
  // Yellow (14) on blue (1), and blinking bright white (31) on red (4).
  EXPECT_NE(colored.find("\x1b[93m\x1b[44mYellow on blue"), std::string::npos) << colored;
  // 31 is 16 + 15: the blink bit, sent as code 5, and bright white, sent as 97; code 41 is the red
  // background.
  EXPECT_NE(colored.find("\x1b[5m\x1b[97m\x1b[41mBlinking"), std::string::npos) << colored;
}

TEST_F(TerminalTest, IdleProgramUsesNoCpu) {
  startKeyShow();
  const double before = tmux.cpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  // A tool that polled without blocking would use close to 3 seconds here.
  EXPECT_LT(tmux.cpuSeconds() - before, 0.05);
  EXPECT_FALSE(tmux.exited());
}

TEST_F(TerminalTest, WatchedLineIsShownWhileKeysStillCome) {
  const std::string fifo = (dir.path() / "line").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(tmux.start(kKeyShow, {"--line", fifo}, dir.path()));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  {
    // Opening a FIFO for writing waits until someone has it open for reading, which the tool does.
    // The stream lives in this block so that leaving it closes the line and gives the tool its
    // end.
    std::ofstream line(fifo, std::ios::binary);
    line << "hello" << std::flush;
    EXPECT_TRUE(tmux.waitFor("Line: hello")) << tmux.screen();
    // Sent between the two pieces, to see that a key neither waits for the line nor disturbs its
    // text.
    expectKey("a", "'a' = 97");
    line << " world" << std::flush;
    EXPECT_TRUE(tmux.waitFor("Line: hello world")) << tmux.screen();
  }
  EXPECT_TRUE(tmux.waitFor("Line ended: hello world")) << tmux.screen();
  // A line at its end is no longer watched: the wait blocks again.
  const double before = tmux.cpuSeconds();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // A descriptor at its end stays ready for poll, so still watching it would turn the wait into a
  // busy loop.
  EXPECT_LT(tmux.cpuSeconds() - before, 0.05);
  expectKey("b", "'b' = 98");
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
}

TEST_F(TerminalTest, LoneEscStandsAloneWhileTheLineIsBusy) {
  const std::string fifo = (dir.path() / "line").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(tmux.start(kKeyShow, {"--line", fifo}, dir.path()));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  // Declared before the thread, so on any way out of the test the thread is stopped and joined
  // before the stream it writes to is destroyed.
  std::ofstream line(fifo, std::ios::binary);
  // A byte every few milliseconds: no pause on the line as long as the Esc delay.
  std::jthread sender([&line](std::stop_token stop) {
    while (!stop.stop_requested()) {
      line << '.' << std::flush;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  ASSERT_TRUE(tmux.waitFor("Line: .")) << tmux.screen();
  expectKey("Escape", "Esc = 27");
}

TEST_F(TerminalTest, SmallWindowShowsANoticeAndRefusesKeys) {
  startKeyShow();
  tmux.resize(60, 20);
  ASSERT_TRUE(tmux.waitFor("Please make the window at least 80 columns by 25 rows.")) << tmux.screen();
  // Sent past expectKey on purpose of the count: the tool must drop this key, so the Down below is
  // still expected as #1.
  tmux.sendKeys({"Up"});
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Glyphs: │─"), std::string::npos) << tmux.screen();
  expectKey("Down", "Down = 0,80");
}

// Whether stty -a lists the flag as set (not as "-flag").
bool flagSet(const std::string& stty, const std::string& flag) {
  // A match counts only between blanks, line ends or the ends of the text. Looking for echo, both
  // "-echo" and "echoctl" are passed over, and the search goes on one character later.
  for (std::size_t at = stty.find(flag); at != std::string::npos; at = stty.find(flag, at + 1)) {
    const bool starts = at == 0 || stty[at - 1] == ' ' || stty[at - 1] == '\n';
    const std::size_t after = at + flag.size();
    const bool ends = after == stty.size() || stty[after] == ' ' || stty[after] == '\n';
    if (starts && ends) return true;
  }
  return false;
}

// The terminal mode after the tool has ended, as stty shows it.
void expectRestoredAfter(int signal) {
  TempDirectory dir;
  TmuxDriver tmux;
  // The shell receives the tool's path as $0 and stays its parent, so it can print the terminal
  // mode after the tool is gone.
  ASSERT_TRUE(tmux.start("/bin/sh", {"-c", "\"$0\"; echo ended; stty -a", kKeyShow}, dir.path()));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  // tmux.pid() is the shell. This file lists its children, and at this moment the tool is the only
  // one it has started, so the first number read is the tool's.
  std::ifstream children("/proc/" + std::to_string(tmux.pid()) + "/task/" + std::to_string(tmux.pid()) +
                         "/children");
  pid_t keyShow = 0;
  ASSERT_TRUE(children >> keyShow);
  ::kill(keyShow, signal);
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  // stty lists echoctl after the flags checked below, so once it shows, they have been drawn too.
  ASSERT_TRUE(tmux.waitFor("echoctl")) << tmux.screen();
  const std::string screen = tmux.screen();
  // Back on the normal screen, in the cooked mode the shell had.
  EXPECT_EQ(screen.find("Key show"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ended"), std::string::npos) << screen;
  for (const char* flag : {"isig", "icanon", "echo", "icrnl", "ixon"})
    EXPECT_TRUE(flagSet(screen, flag)) << flag;
}

TEST_F(TerminalTest, TerminalIsRestoredOnSigterm) { expectRestoredAfter(SIGTERM); }
TEST_F(TerminalTest, TerminalIsRestoredOnSighup) { expectRestoredAfter(SIGHUP); }
// The signal is sent from outside, so the tool's ending on SIGSEGV is tested without a real bad
// memory access.
TEST_F(TerminalTest, TerminalIsRestoredOnACrash) { expectRestoredAfter(SIGSEGV); }

}  // namespace
}  // namespace suite::host
