/*
 * Checks which terminal types unusableTerminalType accepts and the exact text it gives for those
 * it refuses. Tables of cases pass through one shared helper, where an empty optional means the
 * type is usable. Two tests change state of the whole process, the descriptor limit and TERMINFO,
 * and put it back before they end so that later tests see the original environment.
 */
#include "suite/host/terminal_type.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

struct Case {
  const char* term;
  std::optional<std::string> problem;
};

// A null term stands for an unset TERM, so the failure label replaces it with "unset". EXPECT lets
// the remaining cases run after a mismatch and lets the caller reach its cleanup.
void expectProblems(const std::vector<Case>& cases) {
  for (const Case& each : cases) {
    EXPECT_EQ(unusableTerminalType(each.term), each.problem) << (each.term != nullptr ? each.term : "unset");
  }
}

TEST(TerminalType, OnlyATerminalThatCanCarryAFullScreenIsUsed) {
  expectProblems({
      {nullptr, "TERM is not set; set it to the type of this terminal"},
      {"", "TERM is not set; set it to the type of this terminal"},
      {"dumb", "the terminal type TERM=dumb cannot place the cursor or clear the screen"},
      {"no-such-terminal",
       "the terminal type TERM=no-such-terminal is unknown, or too generic for a full screen"},
      {"linux", std::nullopt},
      {"screen", std::nullopt},
      {"vt100", std::nullopt},
  });
}

// With every descriptor taken the database cannot be read: the system's
// reason is named, not an unknown type.
TEST(TerminalType, ADatabaseThatCannotBeOpenedIsNamedWithTheSystemsReason) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  // Only the soft limit drops to 64; keeping the hard limit lets an unprivileged process raise the
  // soft one again.
  const rlimit few{64, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  std::vector<int> taken;
  // Opens until the call fails, which leaves no free descriptor below the limit.
  for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
    taken.push_back(fd);
  // The result is only stored here and compared once descriptors are free again, so a failed
  // expectation cannot leave the process starved.
  const std::optional<std::string> problem = unusableTerminalType("vt100");
  for (const int fd : taken) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(problem, "cannot look up the terminal type TERM=vt100: Too many open files");
  // The same name succeeds now, so the earlier failure must not have been remembered.
  EXPECT_EQ(unusableTerminalType("vt100"), std::nullopt);
}

// Descriptions of a terminal database of the test's own, made by tic.
TEST(TerminalType, CursorPlacementAndClearingAreBothNeeded) {
  const suite::testing::TempDirectory dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before tic reads it.
  std::ofstream(dir.path() / "paper.src")
      << "paper|hard-copy terminal,\n\thc, cols#80, bel=^G, cr=\\r,\n"
      << "noclear|places the cursor only,\n\tcols#80, lines#25, "
         "cup=\\E[%i%p1%d;%p2%dH,\n"
      << "nocup|clears only,\n\tcols#80, lines#25, clear=\\E[H\\E[J,\n"
      << "full|cursor and clearing,\n\tcols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH, "
         "clear=\\E[H\\E[J,\n";
  const std::string tic =
      "tic -o '" + dir.path().string() + "' '" + (dir.path() / "paper.src").string() + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  const char* before = std::getenv("TERMINFO");
  // Copied into a string because the later setenv may invalidate the pointer getenv returned.
  const std::optional<std::string> saved =
      before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TERMINFO", dir.path().c_str(), 1);
  const std::string cannot = " cannot place the cursor or clear the screen";
  // The entry noclear has cup but no clear, nocup has clear but no cup, and paper has neither;
  // only full has both.
  expectProblems({
      {"paper", "the terminal type TERM=paper" + cannot},
      {"noclear", "the terminal type TERM=noclear" + cannot},
      {"nocup", "the terminal type TERM=nocup" + cannot},
      {"full", std::nullopt},
  });
  if (saved) {
    ::setenv("TERMINFO", saved->c_str(), 1);
  } else {
    ::unsetenv("TERMINFO");
  }
}

}  // namespace
}  // namespace suite::host
