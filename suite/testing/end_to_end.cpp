/*
 * Decides whether an end-to-end test can run on this machine. requireEndToEnd asks missingPiece
 * for the first thing lacking and turns the answer into a skip or, under continuous integration, a
 * failure. Tools are looked up through searchPath.
 */
#include "suite/testing/end_to_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "suite/host/io/processes.h"
#include "suite/testing/tmux_driver.h"

namespace suite::testing {
namespace {

bool underContinuousIntegration() {
  const char* ci = std::getenv("CI");
  // A CI variable that is set but empty counts as not set.
  return ci != nullptr && *ci != '\0';
}

std::optional<std::string> missingPiece(const std::vector<std::filesystem::path>& programs,
                                        const std::vector<std::string>& tools) {
  if (!TmuxDriver::available()) return "tmux is not installed";
  for (const std::string& tool : tools) {
    if (!toolOnPath(tool)) return tool + " is not installed";
  }
  for (const std::filesystem::path& program : programs) {
    // With an error code the check does not throw; a path that cannot be examined is reported as
    // not built.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(program, ignored)) return program.string() + " is not built";
  }
  return std::nullopt;
}

}  // namespace

std::string searchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != 0 ? path : "/usr/bin:/bin";
}

std::optional<std::filesystem::path> toolOnPath(std::string_view name) {
  return host::findOnPath(name, searchPath());
}

std::filesystem::path requiredTool(std::string_view name) {
  const std::optional<std::filesystem::path> found = toolOnPath(name);
  if (!found) throw std::runtime_error(std::string(name) + " is not installed");
  return *found;
}

void requireEndToEnd(const std::vector<std::filesystem::path>& programs,
                     const std::vector<std::string>& tools) {
  const std::optional<std::string> missing = missingPiece(programs, tools);
  if (!missing) return;
  if (underContinuousIntegration()) {
    // FAIL returns from this function only, so the caller's SetUp goes on after it; googletest
    // then leaves out the test body, as it does after a skip.
    FAIL() << *missing << "; CI is set, and there every end-to-end test must run";
  }
  GTEST_SKIP() << *missing;
}

}  // namespace suite::testing
