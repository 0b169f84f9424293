/*
 * Runs the suite's built programs through the shell, without a terminal, and checks exit status
 * and messages for command lines they answer or refuse at once. Each test makes a temporary
 * directory, passes it to runProgram as the working directory and compares the ProgramRun it gets
 * back. The expected statuses form a convention: 0 for help and version, 2 for a command line that
 * is wrong in itself, 1 for a file or directory that cannot be used.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  // Stays -1 when the shell could not be started or did not exit normally, a value no test
  // expects.
  int status = -1;
  std::string out;
};

// Runs a built program in dir with its standard input from /dev/null and the
// shell words of arguments; keeps one of its output streams.
ProgramRun runProgram(const fs::path& dir, const std::string& program, const std::string& arguments,
                      bool keepErrors) {
  // The order of redirections matters: 2>&1 first points errors at the pipe, then >/dev/null drops
  // normal output alone. Reversed, both streams would be lost.
  const std::string streams = keepErrors ? " 2>&1 >/dev/null" : " 2>/dev/null";
  // The directory and program are quoted, so neither may contain a single quote. The arguments
  // stay unquoted for the shell to split: "a b c" becomes three, an empty string none.
  const std::string command = "cd '" + dir.string() + "' && '" SUITE_BIN_DIR "/" + program + "' " +
                              arguments + " </dev/null" + streams;
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
  // Called after the output was read to its end, so a program with much to say is not cut off by a
  // closed pipe.
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::vector<std::string> kPrograms = {"avpl",   "avduat",    "avlx",    "avlib", "avrt",
                                            "avkeys", "avpl-demo", "avplcsv", "avdemo"};

TEST(CommandLines, EveryProgramHasHelpVersionAndRefusesWhatItDoesNotKnow) {
  suite::testing::TempDirectory dir;
  for (const std::string& program : kPrograms) {
    const ProgramRun help = runProgram(dir.path(), program, "--help", false);
    EXPECT_EQ(help.status, 0) << program;
    const std::string usage = "usage: " + program;
    // The character after the name is checked too, or avpl would pass with the usage of avpl-demo.
    EXPECT_TRUE(help.out.starts_with(usage + " ") || help.out.starts_with(usage + "\n")) << help.out;
    EXPECT_GT(help.out.size(), 200U) << program << " says too little:\n" << help.out;

    const ProgramRun version = runProgram(dir.path(), program, "--version", false);
    EXPECT_EQ(version.status, 0) << program;
    EXPECT_TRUE(version.out.starts_with(program + " 0.")) << version.out;

    const ProgramRun unknown = runProgram(dir.path(), program, "--colour state.txt", true);
    EXPECT_EQ(unknown.status, 2) << program;
    EXPECT_TRUE(unknown.out.starts_with(program + ": unknown option --colour\nusage: " + program))
        << unknown.out;
  }
  // Nothing was made in the directory: no state file named "--help".
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(CommandLines, AWrongNumberOfArgumentsIsRefused) {
  suite::testing::TempDirectory dir;
  const std::pair<std::string, std::string> cases[] = {
      {"avpl", ""},       {"avpl", "a.ini b.ini"}, {"avrt", "a.ini b.ini"}, {"avkeys", "a.ini b.ini"},
      {"avpl-demo", "."}, {"avplcsv", ""},         {"avdemo", ""},          {"avdemo", "a b c"}};
  for (const auto& [program, arguments] : cases) {
    const ProgramRun run = runProgram(dir.path(), program, arguments, true);
    EXPECT_EQ(run.status, 2) << program << " " << arguments;
    EXPECT_TRUE(run.out.starts_with(program + ": wrong number of arguments\n")) << run.out;
  }
}

TEST(CommandLines, AStateFileThatCannotBeUsedIsNamedWithItsReason) {
  suite::testing::TempDirectory dir;
  fs::create_directory(dir.path() / "folder.ini");
  // The length 12 keeps the two zero bytes, where a plain literal would end after 6. The literal
  // is split because E and F are hex digits and would be read into the \x7f escape.
  std::ofstream(dir.path() / "junk.ini", std::ios::binary) << std::string(
      "\x7f"
      "ELF\x01\x02\0\0junk",
      12);
  std::ofstream(dir.path() / "nodate.ini") << "option.20=1\ntextColor=7\n";
  // The last two messages are only beginnings, so the loop compares with starts_with.
  const std::pair<std::string, std::string> cases[] = {
      {"missing.ini", "avpl: cannot read the suite state file missing.ini: No such file or directory\n"},
      {"folder.ini", "avpl: cannot read the suite state file folder.ini: Is a directory\n"},
      {"junk.ini", "avpl: junk.ini is not a suite state file (it gives no suiteDate);"},
      {"nodate.ini", "avpl: nodate.ini is not a suite state file (it gives no suiteDate);"},
  };
  for (const auto& [state, message] : cases) {
    const ProgramRun run = runProgram(dir.path(), "avpl", state, true);
    EXPECT_EQ(run.status, 1) << state;
    EXPECT_TRUE(run.out.starts_with(message)) << run.out;
  }
  // Nothing was written beside them.
  EXPECT_FALSE(fs::exists(dir.path() / "pl.dat"));
}

TEST(CommandLines, AvlibNamesAnOutputDirectoryThatIsNotThere) {
  suite::testing::TempDirectory dir;
  std::ofstream(dir.path() / "file.txt") << "not a directory\n";
  // Quoted for the shell, with a closing space so that the output directory follows as a word of
  // its own.
  const std::string data = "'" SUITE_SOURCE_DIR "/data' ";
  const std::pair<std::string, std::string> cases[] = {
      {data + "missing", "avlib: the output directory missing does not exist or is not a directory\n"},
      {data + "file.txt", "avlib: the output directory file.txt does not exist or is not a directory\n"},
      {"--dump . missing", "avlib: the output directory missing does not exist or is not a directory\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramRun run = runProgram(dir.path(), "avlib", arguments, true);
    EXPECT_EQ(run.status, 1) << arguments;
    // The whole error output must match, so an additional line such as a usage text fails the
    // test.
    EXPECT_EQ(run.out, message) << arguments;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
