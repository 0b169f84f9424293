#pragma once

namespace suite {

// The end of a program, thrown from deep inside a screen and caught only in
// main, which restores the terminal and then starts the menu program or exits.
// Not derived from std::exception so that no generic handler can swallow it.
struct ProgramEnd {
  enum class Next { startMenu, exitToSystem };
  Next next = Next::exitToSystem;
};

// A program-wide failure of the export and DUAT programs, carrying the failure
// code (and for the export a location number); caught only in the program's
// main cycle.
struct ProgramFailure {
  int code = 0;
  int location = 0;
};

}  // namespace suite
