#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "suite/host/io/processes.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"
#include "testing/doubles/tools_on_path.h"
#include "testing/e2e/end_to_end.h"
#include "testing/e2e/tmux_driver.h"

namespace {

namespace fs = std::filesystem;
using suite::testing::TmuxDriver;

// Smaller than the libraries and the export, larger than the other files; a
// soft limit, which the test may lift.
const std::string kLimit = "--fsize=20000:unlimited";

// The names of the files.
std::string namesOf(const std::map<std::string, std::string>& files) {
  std::string names;
  for (const auto& [name, bytes] : files) names += name + " ";
  return names;
}

// The regular files of a folder and their bytes, temporaries included.
std::map<std::string, std::string> filesIn(const fs::path& directory) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    files[entry.path().filename().string()] = suite::testing::fileBytes(entry.path());
  return files;
}

class FileSizeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite::testing::requireEndToEnd({SUITE_BIN_DIR "/avlib", SUITE_BIN_DIR "/avlx"}, {"prlimit"});
    const suite::host::ProcessOutput built = suite::host::runCapturingOutput(
        SUITE_BIN_DIR "/avlib", {"avlib", SUITE_SOURCE_DIR "/data", files.dir().string()},
        suite::testing::programEnvironment());
    ASSERT_EQ(built.status, 0) << built.output;
  }

  suite::testing::TestPlatform files;
};

// A library build past the limit fails with the reason and leaves the old
// libraries as they were, nothing beside them.
TEST_F(FileSizeLimitTest, TheLibraryBuilderKeepsTheOldLibraries) {
  const std::map<std::string, std::string> before = filesIn(files.dir());
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start("prlimit", {kLimit, "--", SUITE_BIN_DIR "/avlib", SUITE_SOURCE_DIR "/data", "."},
                         files.dir()));
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 1);
  ASSERT_TRUE(tmux.waitFor("were left as they were")) << tmux.screen();
  std::string said = tmux.screen();
  std::erase(said, '\n');  // the message wraps onto the next row
  EXPECT_NE(said.find("could not be written: File too large"), std::string::npos) << tmux.screen();
  EXPECT_TRUE(filesIn(files.dir()) == before) << namesOf(filesIn(files.dir()));
}

// An export past the limit is the full disk of the export: the report, no
// export file and no temporary; with the limit lifted the next export works.
TEST_F(FileSizeLimitTest, TheExportReportsAFullDiskAndTheNextExportWorks) {
  const std::map<std::string, std::string> before = filesIn(files.dir());
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.start("prlimit", {kLimit, "--", SUITE_BIN_DIR "/avlx"}, files.dir()));
  ASSERT_TRUE(tmux.waitFor("Alt-Xport")) << tmux.screen();
  tmux.sendKeys({"M-x"});
  ASSERT_TRUE(tmux.waitFor("Disk full")) << tmux.screen();
  EXPECT_TRUE(filesIn(files.dir()) == before) << namesOf(filesIn(files.dir()));
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitFor("Alt-Xport")) << tmux.screen();

  const suite::host::ProcessOutput lifted =
      suite::host::runCapturingOutput(suite::testing::toolOnPath("prlimit").value_or("prlimit"),
                                      {"prlimit", "--pid", std::to_string(tmux.pid()), "--fsize=unlimited"},
                                      suite::testing::programEnvironment());
  ASSERT_EQ(lifted.status, 0);
  tmux.sendKeys({"M-x"});
  ASSERT_TRUE(tmux.waitFor("Task Completed")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("Alt-Xport")) << tmux.screen();
  const std::string exported = files.readFile("avlx.dat");
  EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 873);
  tmux.sendKeys({"M-q"});
  ASSERT_TRUE(tmux.waitForExit()) << tmux.screen();
  EXPECT_EQ(tmux.exitStatus(), 0);
  std::map<std::string, std::string> after = filesIn(files.dir());
  after.erase("avlx.dat");
  after.erase("lpt1.prn");  // the printed report, which the export goes on to
  EXPECT_TRUE(after == before) << namesOf(after);
}

}  // namespace
