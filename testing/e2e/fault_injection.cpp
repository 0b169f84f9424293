/*
 * Runs a real program under strace inside tmux so that chosen system calls fail, then checks what
 * the screen shows and what is left on disk. start builds the strace command and waits for the
 * first screen, shows drives the program by keys, and injectedAsPlanned reads the trace log
 * afterwards to prove that the fault really struck. Failures come back as assertion results for
 * the test to report.
 */
#include "testing/e2e/fault_injection.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace suite::testing {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> straceArguments(const InjectedFault& fault, const fs::path& directory) {
  // A fault of EIO in fsync at its first call gives inject=fsync:error=EIO:when=1.
  std::string inject = "inject=" + fault.syscalls + ":error=" + fault.error + ":when=" + fault.when;
  if (!fault.signal.empty()) inject += ":signal=" + fault.signal;
  // -f follows child processes too, and -o keeps the trace off the screen that the test reads.
  std::vector<std::string> arguments = {"-f",
                                        "-qq",
                                        "-y",
                                        "-o",
                                        (directory / FaultedProgram::kTraceLog).string(),
                                        "-e",
                                        "trace=" + fault.syscalls,
                                        "-e",
                                        inject};
  if (!fault.file.empty()) arguments.insert(arguments.end(), {"-P", (directory / fault.file).string()});
  // Ends strace's own options, so that the program's arguments are not taken for them.
  arguments.push_back("--");
  return arguments;
}

}  // namespace

::testing::AssertionResult FaultedProgram::start(const std::string& program,
                                                 const std::vector<std::string>& arguments,
                                                 const std::string& shown, TmuxDriver::Environment env) {
  std::vector<std::string> traced = straceArguments(fault_.fault, files.dir());
  traced.push_back(program);
  traced.insert(traced.end(), arguments.begin(), arguments.end());
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  // The sanitizer lets a later option override an earlier one, so detect_leaks=0 goes last to win
  // over an inherited setting.
  env["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
  if (!tmux.start(kStrace, traced, files.dir(), env)) {
    return ::testing::AssertionFailure() << "tmux did not start " << kStrace;
  }
  return shows({}, shown);
}

::testing::AssertionResult FaultedProgram::shows(const std::vector<std::string>& keys,
                                                 const std::string& text) {
  if (!keys.empty()) tmux.sendKeys(keys);
  if (tmux.waitFor(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" on\n"
                                       << tmux.screen() << "calls traced:\n"
                                       << std::ifstream(files.dir() / kTraceLog).rdbuf();
}

::testing::AssertionResult FaultedProgram::injectedAsPlanned() const {
  std::ifstream log(files.dir() / kTraceLog);
  std::vector<std::string> injected;
  for (std::string line; std::getline(log, line);) {
    if (line.find("(INJECTED)") != std::string::npos) injected.push_back(line);
  }
  const auto onTheCall = [&](const std::string& line) { return line.find(fault_.call) != std::string::npos; };
  // The count must match exactly: where one call was planned, a retry that is made to fail again
  // is a failure too.
  if (injected.size() == fault_.calls && std::all_of(injected.begin(), injected.end(), onTheCall))
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << injected.size() << " injected call(s), wanted " << fault_.calls << " on " << fault_.call << ":";
  for (const std::string& line : injected) failure << "\n" << line;
  return failure;
}

std::vector<std::string> FaultedProgram::filesBeside(const std::vector<std::string>& kept) const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(files.dir())) {
    const std::string name = entry.path().filename().string();
    if (name != kTraceLog && std::find(kept.begin(), kept.end(), name) == kept.end()) names.push_back(name);
  }
  // A directory is listed in no set order; sorted names can be compared.
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult FaultedProgram::quitTheMenu() {
  // Waits for the menu first, so that q does not reach an earlier screen.
  if (auto menu = shows({}, "S U I T E   M E N U"); !menu) return menu;
  tmux.sendKeys({"q"});
  if (!tmux.waitForExit()) return ::testing::AssertionFailure() << "the menu did not end:\n" << tmux.screen();
  // A missing status differs from 0 as well, and is reported as -1.
  if (tmux.exitStatus() != 0)
    return ::testing::AssertionFailure() << "exit status " << tmux.exitStatus().value_or(-1);
  return ::testing::AssertionSuccess();
}

}  // namespace suite::testing
