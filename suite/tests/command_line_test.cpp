/*
 * Checks how a command line is judged against a ProgramUsage: the status to end with, if there is
 * one, and the text written to two streams that stand for standard output and standard error.
 * checkCommandLine is tested for its verdict and its messages, walkCommandLine for the options and
 * arguments it hands on. An empty status means that the program goes on; 0 follows a request for
 * help or the version, 2 a refusal.
 */
#include "suite/program/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace suite {
namespace {

// The two numbers are the fewest and the most arguments: with 1 and 1, both an empty line and
// "a.txt b.txt" are refused.
const ProgramUsage kUsage{"avtest",  "[--line FIFO] STATEFILE", "A program for the tests.\n", 1, 1,
                          {"--line"}};

TEST(CommandLine, HelpVersionAndRefusals) {
  struct Case {
    std::vector<const char*> arguments;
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
    // argv[0] is the program's name, as main gets it, so a case without arguments still passes a
    // count of 1.
    std::vector<const char*> argv = {"avtest"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(checkCommandLine(kUsage, static_cast<int>(argv.size()), argv.data(), out, err), c.status)
        << line;
    EXPECT_TRUE(out.str().starts_with(c.out)) << line << ": " << out.str();
    EXPECT_TRUE(err.str().starts_with(c.err)) << line << ": " << err.str();
    // An empty text is the start of any output, so the two checks above cannot catch output where
    // none is expected; these two do.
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
  // Two points and otherwise only digits: the form is checked, not the number, so a new version
  // does not break the test.
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

// The program reads its options from what the check walked: in order, the
// last of a value given twice, every value of a repeated one, an option's
// value that looks like an option still its value.
TEST(CommandLine, GivesTheOptionsAndArgumentsItWalked) {
  const ProgramUsage usage{"avtest", "", "", 1, 2, {"--line", "--region"}, {"--dry-run"}};
  // The first --line takes the "--region" after it as its value, so --region is left with US-CO
  // and US-UT only.
  const char* argv[] = {"avtest",   "--region", "US-CO", "a.txt", "--dry-run", "--line",
                        "--region", "--line",   "fifo",  "-",     "--region",  "US-UT"};
  std::ostringstream out;
  std::ostringstream err;
  const CheckedCommandLine checked = walkCommandLine(usage, 12, argv, out, err);
  ASSERT_FALSE(checked.status) << err.str();
  EXPECT_EQ(checked.line.arguments, (std::vector<std::string_view>{"a.txt", "-"}));
  EXPECT_TRUE(checked.line.given("--dry-run"));
  EXPECT_EQ(checked.line.value("--dry-run"), "");
  EXPECT_EQ(checked.line.value("--line"), "fifo");
  EXPECT_EQ(checked.line.values("--line"), (std::vector<std::string_view>{"--region", "fifo"}));
  EXPECT_EQ(checked.line.values("--region"), (std::vector<std::string_view>{"US-CO", "US-UT"}));
  EXPECT_FALSE(checked.line.value("--colour"));
  // A count of 1 hides all but the program's name, which is below the least number of arguments.
  EXPECT_EQ(walkCommandLine(usage, 1, argv, out, err).status, 2);  // no argument
}

}  // namespace
}  // namespace suite
