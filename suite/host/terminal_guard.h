#pragma once

#include <termios.h>

#include <string>

namespace suite::host {

// Gives the terminal back on the ways out that skip every destructor: crashes
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL). The signals that ask a program
// to end are requests the key waits handle (EndSignals). The handler writes the bytes
// that leave the full-screen mode, puts the terminal mode back, and lets the
// signal take its course as it would have without it; a signal the program
// was started to ignore stays ignored. One guard per process.
class TerminalGuard {
 public:
  // Remembers mode and installs the handlers; the terminal is not yet touched.
  explicit TerminalGuard(const termios& mode);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // From now on a signal writes undoBytes before it puts the mode back.
  void arm(const std::string& undoBytes);
};

}  // namespace suite::host
