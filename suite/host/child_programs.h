#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::host {

// The path of a program of the suite: the file beside the running executable,
// else the first one on PATH; nothing when neither can be run.
std::optional<std::string> findSuiteProgram(std::string_view name);

// Replaces this process with the program (exec): program is a path, or a
// name without "/" looked up on PATH; it gets the arguments after its own
// name, and the write signals at their defaults (DefaultWriteSignals).
// Returns only on failure, with them as they were.
void replaceProcessWith(const std::string& program, const std::vector<std::string>& arguments);

// Runs the program (as replaceProcessWith takes it) as a child process with
// the terminal handed to it, waits for it and returns its exit status (-1
// when it could not be started).
int runChildProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace suite::host
