/*
 * Starts shell commands on a pseudo-terminal and checks what they find there: directory,
 * controlling terminal, window size and signal state. The test holds the other end of the pair,
 * reading what a child prints with drawnUntil, typing to it with send, and collecting its end with
 * endWithin. Children that did start are waited for before their test ends. The last test starts
 * no child and passes bytes through the pair itself.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "suite/host/io/processes.h"
#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

// The children are given this as their environment; PATH is what lets the shell find stty, grep
// and sleep.
const std::vector<std::string> kEnvironment = {"PATH=/usr/bin:/bin"};

// What the program on the pair has drawn until it shows text (5 s at most).
std::string drawnUntil(PseudoTerminal& screen, const std::string& text) {
  std::string drawn;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (drawn.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (screen.waitReadable(50)) drawn += screen.take();
  }
  return drawn;
}

// Asks for the child's end every 10 ms. Nothing is returned if it still runs at the limit;
// otherwise the result is its exit status, or -1 when a signal ended it. The child is asked before
// the clock is read, so it is asked at least once.
std::optional<int> endWithin(int pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const std::optional<int> status = endedChild(pid)) return status;
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(TerminalChild, StartsInItsDirectoryWithThePairAsControllingTerminalAtItsSize) {
  testing::TempDirectory dir;
  PseudoTerminal screen;
  // Set before the child starts, because stty reads the size as soon as it runs. It prints rows
  // first, hence "size 25 80".
  screen.setWindowSize(25, 80);
  // /dev/tty opens only for a process that has a controlling terminal.
  const int pid = startOnTerminal(
      "/bin/sh", {"sh", "-c", "echo \"size $(stty size) in $(pwd)\" >/dev/tty; read key; exit 7"},
      kEnvironment, dir.path(), screen.devicePath());
  ASSERT_GT(pid, 0);
  const std::string drawn = drawnUntil(screen, "\n");
  EXPECT_NE(drawn.find("size 25 80 in " + dir.path().string()), std::string::npos) << drawn;
  EXPECT_EQ(endedChild(pid), std::nullopt) << "it waits for its key";
  // The shell's read returns only at a line end; the terminal, in its usual mode, turns the
  // carriage return into one.
  screen.send("x\r");
  EXPECT_EQ(endWithin(pid, std::chrono::seconds(5)), 7);
}

TEST(TerminalChild, TerminateEndsTheChildAndAProgramThatCannotRunIsNotStarted) {
  testing::TempDirectory dir;
  PseudoTerminal screen;
  // exec puts sleep in the shell's place under the same process id, so the signal reaches the
  // program that is waiting and no second process is left behind.
  const int pid = startOnTerminal("/bin/sh", {"sh", "-c", "echo ready; exec sleep 30"}, kEnvironment,
                                  dir.path(), screen.devicePath());
  ASSERT_GT(pid, 0);
  drawnUntil(screen, "ready");
  terminateChild(pid);
  EXPECT_EQ(endWithin(pid, std::chrono::seconds(5)), -1) << "ended by the signal";
  // Here -1 stands in place of a process id: there is no child to wait for.
  EXPECT_EQ(
      startOnTerminal(dir.path() / "missing", {"missing"}, kEnvironment, dir.path(), screen.devicePath()),
      -1);
}

// The signals 1 to 31 of a /proc status line ("SigIgn:\t<hex>") in what a
// child printed; the C library's own above them are its business.
std::optional<std::uint64_t> standardSignals(const std::string& printed, const std::string& line) {
  const std::size_t at = printed.find(line + ":\t");
  if (at == std::string::npos) return std::nullopt;
  // Skips the name, the colon and the tab, then reads 16 hex digits. Signal n is bit n-1, so an
  // ignored SIGHUP (1) gives 0x1 and a blocked SIGTERM (15) gives 0x4000; the mask keeps bits 0 to
  // 30. A missing line gives no value, which does not equal 0 and so fails the check.
  return std::stoull(printed.substr(at + line.size() + 2, 16), nullptr, 16) & 0x7FFFFFFFU;
}

// A test run under nohup ignores hang-ups, and a test may block signals:
// the programs it starts get neither, or a program's own handling of a
// hang-up could not be seen.
TEST(TerminalChild, ChildrenStartWithEverySignalAtItsDefault) {
  // Ignored signals and the blocked mask both pass through fork and exec, so they are set here
  // before either child starts and put back once both have printed.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction hangUp {};
  ::sigaction(SIGHUP, &ignore, &hangUp);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, &blocked, &mask);
  const std::string signals = "grep -E '^Sig(Ign|Blk)' /proc/self/status";
  // The two ways of starting a program are checked separately: this one captures output, the one
  // below uses a terminal.
  const std::string captured =
      runCapturingOutput("/bin/sh", {"sh", "-c", "exec " + signals}, kEnvironment).output;
  testing::TempDirectory dir;
  PseudoTerminal screen;
  const int pid =
      startOnTerminal("/bin/sh", {"sh", "-c", signals + " >/dev/tty; echo end >/dev/tty; read key"},
                      kEnvironment, dir.path(), screen.devicePath());
  const std::string drawn = drawnUntil(screen, "end");
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGHUP, &hangUp, nullptr);
  terminateChild(pid);
  endWithin(pid, std::chrono::seconds(5));
  for (const std::string& printed : {captured, drawn}) {
    EXPECT_EQ(standardSignals(printed, "SigIgn"), 0U) << printed;
    EXPECT_EQ(standardSignals(printed, "SigBlk"), 0U) << printed;
  }
}

TEST(TerminalChild, ARawNearEndReceivesEveryByteAsSent) {
  PseudoTerminal line;
  line.makeRaw();
  std::string sent;
  // All 256 values, among them 3, 13, 17 and 19, which a terminal in its usual mode would act on
  // or change.
  for (int value = 0; value < 256; ++value) sent += static_cast<char>(value);
  line.send(sent);
  std::string received;
  char buffer[512];
  while (received.size() < sent.size()) {
    const std::size_t got = line.receive(buffer, sizeof buffer, 1000);
    if (got == 0) break;
    received.append(buffer, got);
  }
  EXPECT_EQ(received, sent) << "carriage returns, Ctrl-C and Ctrl-S pass unchanged";
  // Nothing may follow the 256 bytes, such as a line feed added to a carriage return.
  EXPECT_EQ(line.receive(buffer, sizeof buffer, 0), 0U);
}

}  // namespace
}  // namespace suite::host
