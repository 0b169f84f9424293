/*
 * Runs the command line check on made-up arguments and compares its status and the starts of both
 * output streams, then checks the whole help text and the form of the version.
 */
#include "suite/program/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace suite {
namespace {

// This program takes exactly one argument, and the value behind --line does not count as one.
const ProgramUsage kUsage{"avtest",  "[--line FIFO] STATEFILE", "A program for the tests.\n", 1, 1,
                          {"--line"}};

TEST(CommandLine, HelpVersionAndRefusals) {
  struct Case {
    std::vector<const char*> arguments;
    // No status means that the program may go on; a number is the status to exit with, 0 after
    // help or version and 2 after a refusal.
    std::optional<int> status;
    const char* out;  // the start of what goes to standard output
    const char* err;  // the start of what goes to standard error
  };
  const Case cases[] = {
      {{"state.txt"}, std::nullopt, "", ""},
      {{"--line", "fifo", "state.txt"}, std::nullopt, "", ""},
      {{"--help"}, 0, "usage: avtest [--line FIFO] STATEFILE\n", ""},
      {{"state.txt", "-h"}, 0, "usage: avtest", ""},
      {{"--version"}, 0, "avtest ", ""},
      {{"--colour", "state.txt"}, 2, "", "avtest: unknown option --colour\nusage: avtest"},
      {{"state.txt", "--line"}, 2, "", "avtest: the option --line needs a value\n"},
      {{}, 2, "", "avtest: wrong number of arguments\nusage: avtest"},
      {{"a.txt", "b.txt"}, 2, "", "avtest: wrong number of arguments\n"},
      {{"-"}, std::nullopt, "", ""},  // a lone "-" is an argument
  };
  for (const Case& c : cases) {
    // The program's name comes first, as in a real argv, so the case without arguments still
    // passes one entry.
    std::vector<const char*> argv = {"avtest"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(checkCommandLine(kUsage, static_cast<int>(argv.size()), argv.data(), out, err), c.status)
        << line;
    EXPECT_TRUE(out.str().starts_with(c.out)) << line << ": " << out.str();
    EXPECT_TRUE(err.str().starts_with(c.err)) << line << ": " << err.str();
    // Every text starts with an empty string, so the checks above would miss unexpected output
    // where none is wanted.
    EXPECT_EQ(out.str().empty(), std::string(c.out).empty()) << line;
    EXPECT_EQ(err.str().empty(), std::string(c.err).empty()) << line;
  }
}

TEST(CommandLine, TheUsageTellsWhatTheProgramIs) {
  const char* argv[] = {"avtest", "--help"};
  std::ostringstream out;
  std::ostringstream err;
  checkCommandLine(kUsage, 2, argv, out, err);
  EXPECT_EQ(out.str(),
            "usage: avtest [--line FIFO] STATEFILE\n       avtest --help | --version\n\nA program for the "
            "tests.\n");
  const std::string version(suiteVersion());
  // Two points and otherwise only digits, as in 1.2.3.
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

}  // namespace
}  // namespace suite
