#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "suite/host/child_programs.h"
#include "suite/host/io/host_printers.h"
#include "suite/testing/test_platform.h"

namespace suite::host {
namespace {

// Exits 0 when the shell started with SIGPIPE (bit 13 of its ignored
// signals) at its default.
const std::string kPipeSignalAtDefault =
    "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); [ $((0x$mask & 0x1000)) -eq 0 ]";

bool brokenPipesIgnored() {
  struct sigaction now {};
  ::sigaction(SIGPIPE, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

TEST(ProgramStart, ChildStartsWithBrokenPipesAtTheirDefault) {
  ignoreBrokenPipes();
  // A child started without the reset keeps ignoring them.
  EXPECT_NE(std::system(("/bin/sh -c '" + kPipeSignalAtDefault + "'").c_str()), 0);
  EXPECT_EQ(runChildProgram("/bin/sh", {"-c", kPipeSignalAtDefault}), 0);
  EXPECT_TRUE(brokenPipesIgnored());
}

TEST(ProgramStart, NameIsLookedUpOnThePathAndAFailedStartChangesNothing) {
  ignoreBrokenPipes();
  EXPECT_EQ(runChildProgram("sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(runChildProgram("/nonexistent/avrt", {}), 127);
  replaceProcessWith("/nonexistent/avrt", {"state.ini"});
  EXPECT_TRUE(brokenPipesIgnored());
}

TEST(ProgramStart, PrinterCommandStartsWithBrokenPipesAtTheirDefault) {
  ignoreBrokenPipes();
  testing::TempDirectory dir;
  HostPrinters printers({"|" + kPipeSignalAtDefault + " && echo default > pipes.txt", "", ""}, dir.path());
  printerWrite(printers, 1, ".");
  printers.port(1)->endReport();
  std::string written;
  std::getline(std::ifstream(dir.path() / "pipes.txt"), written);
  EXPECT_EQ(written, "default");
}

}  // namespace
}  // namespace suite::host
