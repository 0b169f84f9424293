#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace suite::testing {

// The search path the tests and the programs they start use: PATH, or
// /usr/bin:/bin without one.
std::string searchPath();
// Where the tool name is on the search path; nothing when it is not there.
std::optional<std::filesystem::path> toolOnPath(std::string_view name);
// The same for a tool a benchmark cannot do without: throws
// std::runtime_error ("NAME is not installed") when it is not there.
std::filesystem::path requiredTool(std::string_view name);

}  // namespace suite::testing
