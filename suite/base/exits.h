#pragma once

#include <string>

namespace suite {

// Why the system asks a program to end: the terminal hung up, or a
// termination (an interrupt or a quit sent by kill counts as one).
enum class EndRequest { hangUp, terminate };

// The end of a program, thrown from deep inside a screen and caught only in
// main, which restores the terminal and then starts the menu program or exits.
// Not derived from std::exception so that no generic handler can swallow it.
struct ProgramEnd {
  // endRequested: the system asked the program to end (a hang-up or a
  // termination); main exits without starting the menu program.
  enum class Next { startMenu, exitToSystem, endRequested };
  Next next = Next::exitToSystem;
  EndRequest request = EndRequest::terminate;
  // With exitToSystem, the status the program exits with.
  int exitStatus = 0;
};

// A program-wide failure of the export and DUAT programs, carrying the failure
// code (and for the export a location number); caught only in the program's
// main cycle.
struct ProgramFailure {
  int code = 0;
  int location = 0;
  // What failed, in words, for the report: the file and what is wrong with
  // it. May be empty.
  std::string detail = {};
};

}  // namespace suite
