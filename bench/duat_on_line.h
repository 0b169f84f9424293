#pragma once

#include <cstdint>
#include <filesystem>

#include "suite/host/io/pseudo_terminal.h"
#include "suite/testing/program_screen.h"
#include "suite/testing/test_platform.h"

namespace bench {

// avduat started in a new temporary directory on screen, with a state file
// and an "avduat.dat" whose selected entry is manual entry 10, its serial
// port 1 the near end of line. Throws std::runtime_error with the screen
// when the dial screen does not come up within a few seconds. The line and
// the screen must outlive it; the program is asked to end when it goes.
class DuatOnLine {
 public:
  DuatOnLine(const std::filesystem::path& program, suite::host::PseudoTerminal& line,
             suite::testing::ProgramScreen& screen);

  // Enter on the dial screen, then waits until the terminal's key bar is
  // drawn, the line is raw and "duat.tmp" holds its header. Throws
  // std::runtime_error with the screen when it does not.
  void openTerminal();

  std::filesystem::path capture() const;
  std::uintmax_t captureHeaderBytes() const;
  int pid() const { return program_.pid(); }

 private:
  suite::testing::TempDirectory directory_;
  suite::host::PseudoTerminal& line_;
  suite::testing::ProgramScreen& screen_;
  suite::testing::StartedProgram program_;
};

}  // namespace bench
