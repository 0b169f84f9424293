#pragma once

#include <filesystem>

#include "suite/host/io/pseudo_terminal.h"
#include "testing/doubles/program_screen.h"
#include "testing/doubles/test_platform.h"

namespace bench {

// picocom on the near end of line, at avduat's line settings, raw (no
// mappings, no escape key, no reset), logging what it receives to a file in a
// temporary directory of its own. Throws std::runtime_error when picocom is
// not installed or has not opened the line within a few seconds. The line and
// the screen must outlive it; picocom is asked to end when it goes.
class PicocomOnLine {
 public:
  PicocomOnLine(suite::host::PseudoTerminal& line, suite::testing::ProgramScreen& screen);

  const std::filesystem::path& log() const { return log_; }
  int pid() const { return program_.pid(); }

 private:
  suite::testing::TempDirectory directory_;
  std::filesystem::path log_;
  suite::testing::StartedProgram program_;
};

}  // namespace bench
