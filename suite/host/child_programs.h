#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::host {

// The directory of the running executable; empty when it cannot be told.
std::filesystem::path runningProgramDirectory();

// Sets the environment setting name to value for this program and those it
// starts; a setting already there (and not empty) is kept unless replace.
void setSetting(const std::string& name, const std::string& value, bool replace);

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
