/*
 * Runs the built tools and checks how they end, how they hand over to the menu program and what
 * they leave in the state file. Most tests drive the key tool in a tmux terminal, with a shell
 * script named by AV_MENU as the menu. The script leaves a file in the working directory, which is
 * the evidence that it ran and with which arguments or signals. The last test needs no terminal
 * and reads the tools' output through a pipe.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/doubles/state_file_text.h"
#include "testing/doubles/test_platform.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::host {
namespace {
namespace fs = std::filesystem;
using suite::testing::TempDirectory;
using suite::testing::TmuxDriver;

const std::string kKeyShow = SUITE_BIN_DIR "/avkeys";

// Comments, an unknown name, CR LF and a last line without its end all go back as they came.
const std::string kState = suite::testing::stateFileText({.logbookFunction = 1,
                                                          .otherLines = {"mystery=kept as it is"},
                                                          .aircraft = {"N1234 C172"},
                                                          .lineEnd = "\r\n",
                                                          .lastLineEnded = false});

using suite::testing::fileBytes;

// The stream is a temporary, so the file is flushed and closed before this returns, and a program
// started next reads all of it.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A menu program that notes what it was given.
fs::path writeMenu(const fs::path& dir) {
  const fs::path menu = dir / "menu.sh";
  // The relative name menu-args.txt lands in the directory the tool was started in. Each argument
  // gets a line of its own, so a lone state.txt gives "state.txt\n".
  writeFile(menu, "#!/bin/sh\nprintf '%s\\n' \"$@\" > menu-args.txt\necho menu started\n");
  // Without the execute permission the script could not be started as a program.
  fs::permissions(menu, fs::perms::owner_all);
  return menu;
}

// Whether SIGPIPE (bit 13) is among the signals a SigIgn mask of
// /proc/PID/status ignores.
bool ignoresBrokenPipes(const std::string& mask) { return (std::stoull(mask, nullptr, 16) & 0x1000) != 0; }

// Gives the mask as hex text. The 7 is the length of "SigIgn:", so "SigIgn:\t0000000000001000\n"
// gives "\t0000000000001000"; std::stoull skips the tab, and 0x1000 is 1 << 12, the place of
// signal 13 when signals count from 1. Without the field the result is empty, on which std::stoull
// throws.
std::string ignoredSignalsOf(pid_t process) {
  const std::string status = fileBytes("/proc/" + std::to_string(process) + "/status");
  const std::size_t field = status.find("SigIgn:");
  return field == std::string::npos ? "" : status.substr(field + 7, status.find('\n', field) - field - 7);
}

class RunnerTest : public ::testing::Test {
 protected:
  // The tests name the file just state.txt, which works because they start the tool in this
  // directory.
  void SetUp() override {
    suite::testing::requireEndToEnd({kKeyShow});
    writeFile(dir.path() / "state.txt", kState);
  }

  TempDirectory dir;
  // Declared after dir, so it is destroyed first, while dir still exists.
  TmuxDriver tmux;
};

TEST_F(RunnerTest, MenuStartsWithOnlyTheChangedFieldWritten) {
  const fs::path menu = writeMenu(dir.path());
  ASSERT_TRUE(tmux.start(kKeyShow, {"state.txt"}, dir.path(), {{"AV_MENU", menu.string()}}));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  // Taken before the key is sent: a program replaced in place keeps its process id, while a menu
  // started as a child would have another.
  const pid_t program = tmux.pid();
  tmux.sendKeys({"M-m"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
  EXPECT_TRUE(tmux.waitFor("menu started")) << tmux.screen();
  EXPECT_EQ(tmux.pid(), program);  // the menu replaced the program
  EXPECT_EQ(fileBytes(dir.path() / "menu-args.txt"), "state.txt\n");
  std::string expected = kState;
  // The 11 is the length of "option.20=1". The rest of the expected text is kState untouched, so a
  // changed line end, a dropped unknown line or an added last line end fails the comparison.
  expected.replace(expected.find("option.20=1"), 11, "option.20=99");
  EXPECT_EQ(fileBytes(dir.path() / "state.txt"), expected);
}

TEST_F(RunnerTest, ProgramIgnoresBrokenPipesAndTheMenuStartsWithThemAtTheirDefault) {
  const fs::path menu = dir.path() / "menu.sh";
  writeFile(
      menu,
      "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > ignored.txt\necho menu started\n");
  fs::permissions(menu, fs::perms::owner_all);
  ASSERT_TRUE(tmux.start(kKeyShow, {"state.txt"}, dir.path(), {{"AV_MENU", menu.string()}}));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  // Has to be read before the key is sent, because afterwards the same process id belongs to the
  // menu.
  EXPECT_TRUE(ignoresBrokenPipes(ignoredSignalsOf(tmux.pid())));
  tmux.sendKeys({"M-m"});
  // The script prints this after it has written ignored.txt, so the file is complete once the text
  // shows.
  ASSERT_TRUE(tmux.waitFor("menu started")) << tmux.screen();
  EXPECT_FALSE(ignoresBrokenPipes(fileBytes(dir.path() / "ignored.txt")));
}

TEST_F(RunnerTest, ExitToTheSystemLeavesTheStateAlone) {
  const fs::path menu = writeMenu(dir.path());
  ASSERT_TRUE(tmux.start(kKeyShow, {"state.txt"}, dir.path(), {{"AV_MENU", menu.string()}}));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
  // AV_MENU names a menu that works, so the absent file shows that F10 did not start it.
  EXPECT_FALSE(fs::exists(dir.path() / "menu-args.txt"));
  EXPECT_EQ(fileBytes(dir.path() / "state.txt"), kState);
}

TEST_F(RunnerTest, WithoutAMenuTheStateIsHandedBackAndTheProgramEnds) {
  // A copy of the tool with no avrt beside it, and none on the PATH.
  const fs::path lonely = dir.path() / "avkeys";
  fs::copy_file(kKeyShow, lonely);
  ASSERT_TRUE(tmux.start(lonely.string(), {"state.txt"}, dir.path(),
                         {{"AV_MENU", (dir.path() / "no-menu").string()}, {"PATH", "/usr/bin:/bin"}}));
  ASSERT_TRUE(tmux.waitFor("Key show")) << tmux.screen();
  tmux.sendKeys({"M-m"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
  EXPECT_TRUE(tmux.waitFor("the menu program avrt cannot be started; the suite state is in state.txt"))
      << tmux.screen();
  // The field is written even though no menu could start, and its line keeps the CR LF it had.
  EXPECT_NE(fileBytes(dir.path() / "state.txt").find("option.20=99\r\n"), std::string::npos);
}

TEST_F(RunnerTest, NoStateEndsAtOnceWithAHint) {
  ASSERT_TRUE(tmux.start(kKeyShow, {"missing.txt"}, dir.path()));
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 1);
  EXPECT_TRUE(tmux.waitFor("avkeys: cannot read the suite state file missing.txt: No such file or directory"))
      << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Key show"), std::string::npos) << tmux.screen();
}

TEST(Runner, WithoutATerminalTheProgramSaysSoAndFails) {
  TempDirectory dir;
  writeFile(dir.path() / "state.txt", kState);
  for (const std::string program : {"avkeys", "avpl", "avrt"}) {
    // Input comes from /dev/null and output goes to the pipe, so neither is a terminal. The cd
    // lets avpl find state.txt by its bare name, and 2>&1 brings the error text into the pipe as
    // well.
    const std::string command = "cd '" + dir.path().string() + "' && '" SUITE_BIN_DIR "/" + program + "' " +
                                (program == "avpl" ? "state.txt" : "") + " </dev/null 2>&1";
    FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) output += buffer;
    // pclose gives a wait status, not an exit code. It is the shell's, which ends with the status
    // of the last command it ran, the tool.
    const int status = ::pclose(run);
    ASSERT_TRUE(WIFEXITED(status)) << program;
    EXPECT_EQ(WEXITSTATUS(status), 1) << program;
    EXPECT_NE(output.find(program + ": standard input and output must be a terminal"), std::string::npos)
        << output;
  }
}

}  // namespace
}  // namespace suite::host
