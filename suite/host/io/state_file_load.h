#pragma once

#include <string>

#include "suite/program/suite_state.h"

namespace suite::host {

// The suite state file a program is started on, read and checked before the
// program does anything with it.
struct LoadedStateFile {
  enum class Problem { none, unreadable, notSuiteState };
  Problem problem = Problem::none;
  std::string refusal;  // what is wrong, for the line after the program's name
  std::string bytes;    // the file as read
  StateFile file;
  SuiteState state;
};

// Reads the state file at path and checks that it holds a suite state (a
// suite date): the refusal then says "cannot read the suite state file PATH:
// REASON" or "PATH is not a suite state file (it gives no suiteDate)".
LoadedStateFile loadStateFile(const std::string& path);

}  // namespace suite::host
