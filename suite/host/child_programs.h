#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::host {

// The path of a program of the suite: the file beside the running executable,
// else the first one on PATH; nothing when neither can be run.
std::optional<std::string> findSuiteProgram(std::string_view name);

// Replaces this process with the program (exec). Returns only on failure.
void replaceProcessWith(const std::string& path, const std::vector<std::string>& arguments);

// Runs the program as a child process with the terminal handed to it, waits
// for it and returns its exit status (-1 when it could not be started).
int runChildProgram(const std::string& path, const std::vector<std::string>& arguments);

// A whole host file, or nothing when it cannot be read.
std::optional<std::string> readHostFile(const std::string& path);
// Writes a host file safely: a temporary file in the same directory, flushed
// to disk and renamed over the old one. False (old file untouched) on failure.
bool writeHostFile(const std::string& path, std::string_view bytes);

}  // namespace suite::host
