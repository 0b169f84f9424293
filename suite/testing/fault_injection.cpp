/*
 * Runs a program under strace so that chosen system calls fail, then helps a test see what
 * happened. startWithFault builds the strace command line and starts it in tmux, injectedCalls
 * picks the failed calls out of the log, and unexpectedFiles lists what was left in the directory.
 */
#include "suite/testing/fault_injection.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace suite::testing {
namespace fs = std::filesystem;

bool startWithFault(TmuxDriver& tmux, const InjectedFault& fault, const fs::path& log,
                    const std::string& program, const std::vector<std::string>& arguments,
                    const fs::path& directory, TmuxDriver::Environment env) {
  // For "rename", "EIO" and "1" the last item reads inject=rename:error=EIO:when=1.
  std::vector<std::string> strace = {
      "-f",
      "-qq",
      "-y",
      "-o",
      log.string(),
      "-e",
      "trace=" + fault.syscalls,
      "-e",
      "inject=" + fault.syscalls + ":error=" + fault.error + ":when=" + fault.when};
  if (!fault.file.empty()) strace.insert(strace.end(), {"-P", fault.file.string()});
  // Ends strace's own options, so that the program's arguments are not taken for them.
  strace.push_back("--");
  strace.push_back(program);
  strace.insert(strace.end(), arguments.begin(), arguments.end());
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // Put last so that it overrides an earlier detect_leaks, while the caller's other sanitizer
  // options are kept.
  env["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
  return tmux.start(kStrace, strace, directory, env);
}

std::vector<std::string> injectedCalls(const fs::path& log) {
  // A log that cannot be opened gives an empty list, the same as one without injected calls.
  std::ifstream in(log);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    if (line.find("(INJECTED)") != std::string::npos) calls.push_back(line);
  }
  return calls;
}

std::vector<std::string> unexpectedFiles(const fs::path& directory,
                                         const std::vector<std::string>& expected) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
  }
  // Directory order is unspecified; sorting gives tests a stable list to compare.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace suite::testing
