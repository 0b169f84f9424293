/*
 * Finds, starts and replaces programs through the POSIX process calls. findSuiteProgram gives a
 * path that runChildProgram or replaceProcessWith can take; runChildProgram forks, and its child
 * goes through replaceProcessWith as well, so both start a program with the same arguments and
 * signals.
 */
#include "suite/host/child_programs.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "suite/host/io/processes.h"
#include "suite/host/io/write_signals.h"

namespace suite::host {
namespace fs = std::filesystem;

fs::path runningProgramDirectory() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  // readlink writes no NUL, so the length it returns bounds the text.
  return fs::path(std::string(self, static_cast<std::size_t>(length))).parent_path();
}

void setSetting(const std::string& name, const std::string& value, bool replace) {
  const char* present = std::getenv(name.c_str());
  if (!replace && present != nullptr && *present != 0) return;
  ::setenv(name.c_str(), value.c_str(), 1);
}

std::optional<std::string> findSuiteProgram(std::string_view name) {
  if (const fs::path directory = runningProgramDirectory(); !directory.empty()) {
    const fs::path beside = directory / name;
    if (runnable(beside)) return beside.string();
  }
  const char* path = std::getenv("PATH");
  if (const std::optional<fs::path> found = findOnPath(name, path != nullptr ? path : ""))
    return found->string();
  return std::nullopt;
}

void replaceProcessWith(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> storage = {program};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into storage, which must not grow from here on.
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const DefaultWriteSignals standard;
  ::execvp(argv[0], argv.data());
}

int runChildProgram(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // This returns only when exec failed; _exit then ends the child without running the parent's
    // exit handlers or flushing its buffers twice.
    replaceProcessWith(program, arguments);
    ::_exit(127);
  }
  return waitForChild(child);
}

}  // namespace suite::host
