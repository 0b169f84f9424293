/*
 * Checks that programs the suite starts get SIGPIPE and SIGXFSZ back at their default, while the
 * process that starts them goes on ignoring both. Each test first makes the test process ignore
 * the signals, then starts a program as a child, in its own place or as a printer command. The
 * started shells judge their own signal mask and answer through an exit status or a file.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "suite/host/child_programs.h"
#include "suite/host/io/host_printers.h"
#include "suite/host/io/write_signals.h"
#include "testing/doubles/test_platform.h"

namespace suite::host {
namespace {

// Exits 0 when the shell started with SIGPIPE and SIGXFSZ (bits 13 and 25
// of its ignored signals) at their defaults.
const std::string kPipeSignalAtDefault =
    "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status); [ $((0x$mask & 0x1001000)) -eq 0 ]";

bool ignored(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

bool writeSignalsIgnored() { return ignored(SIGPIPE) && ignored(SIGXFSZ); }

TEST(ProgramStart, ChildStartsWithTheWriteSignalsAtTheirDefault) {
  ignoreWriteSignals();
  // A child started without the reset keeps ignoring them.
  EXPECT_NE(std::system(("/bin/sh -c '" + kPipeSignalAtDefault + "'").c_str()), 0);
  EXPECT_EQ(runChildProgram("/bin/sh", {"-c", kPipeSignalAtDefault}), 0);
  EXPECT_TRUE(writeSignalsIgnored());
}

TEST(ProgramStart, NameIsLookedUpOnThePathAndAFailedStartChangesNothing) {
  ignoreWriteSignals();
  EXPECT_EQ(runChildProgram("sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(runChildProgram("/nonexistent/avrt", {}), 127);
  // The check below can run only because this start fails and the call returns.
  replaceProcessWith("/nonexistent/avrt", {"state.ini"});
  EXPECT_TRUE(writeSignalsIgnored());
}

TEST(ProgramStart, PrinterCommandStartsWithBrokenPipesAtTheirDefault) {
  ignoreWriteSignals();
  testing::TempDirectory dir;
  HostPrinters printers({"|" + kPipeSignalAtDefault + " && echo default > pipes.txt", "", ""}, dir.path());
  // Port 1 is the first entry of the list above.
  printerWrite(printers, 1, ".");
  printers.port(1)->endReport();
  std::string written;
  // The file is read straight away, so the command must have finished by the time endReport
  // returns.
  std::getline(std::ifstream(dir.path() / "pipes.txt"), written);
  EXPECT_EQ(written, "default");
}

}  // namespace
}  // namespace suite::host
