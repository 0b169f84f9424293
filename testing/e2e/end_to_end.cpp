/*
 * Looks for the pieces an end-to-end test needs, tmux first, then the tools, then the programs;
 * the first one missing becomes the reason to skip the test, or to fail it under CI. FAIL and
 * GTEST_SKIP return only from the function they stand in: called from SetUp, they keep gtest from
 * running the test body, but the rest of SetUp still runs.
 */
#include "testing/e2e/end_to_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "testing/doubles/tools_on_path.h"
#include "testing/e2e/tmux_driver.h"

namespace suite::testing {
namespace {

bool underContinuousIntegration() {
  const char* ci = std::getenv("CI");
  // CI set to an empty string counts as unset; every other value counts as set, even "false".
  return ci != nullptr && *ci != '\0';
}

std::optional<std::string> missingPiece(const std::vector<std::filesystem::path>& programs,
                                        const std::vector<std::string>& tools) {
  if (!TmuxDriver::available()) return "tmux is not installed";
  for (const std::string& tool : tools) {
    if (!toolOnPath(tool)) return tool + " is not installed";
  }
  for (const std::filesystem::path& program : programs) {
    // With an error code, a path that cannot be examined gives false instead of throwing, and so
    // counts as not built.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(program, ignored)) return program.string() + " is not built";
  }
  return std::nullopt;
}

}  // namespace

void requireEndToEnd(const std::vector<std::filesystem::path>& programs,
                     const std::vector<std::string>& tools) {
  requireEndToEndPiece(missingPiece(programs, tools));
}

void requireEndToEndPiece(const std::optional<std::string>& missing) {
  if (!missing) return;
  if (underContinuousIntegration()) {
    FAIL() << *missing << "; CI is set, and there every end-to-end test must run";
  }
  GTEST_SKIP() << *missing;
}

}  // namespace suite::testing
