#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::testing {

// The search path the tests and the programs they start use: PATH, or
// /usr/bin:/bin without one.
std::string searchPath();
// Where the tool name is on the search path; nothing when it is not there.
std::optional<std::filesystem::path> toolOnPath(std::string_view name);
// The same for a tool a benchmark cannot do without: throws
// std::runtime_error ("NAME is not installed") when it is not there.
std::filesystem::path requiredTool(std::string_view name);

// For the SetUp of an end-to-end test: when tmux, one of the programs the
// test runs or one of the tools it needs on the PATH ("strace") is missing,
// the test is skipped with the reason, or fails with it when the environment
// variable CI is set, since continuous integration must run every
// end-to-end test.
void requireEndToEnd(const std::vector<std::filesystem::path>& programs,
                     const std::vector<std::string>& tools = {});

}  // namespace suite::testing
