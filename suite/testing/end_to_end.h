#pragma once

#include <filesystem>
#include <vector>

namespace suite::testing {

// For the SetUp of an end-to-end test: when tmux or one of the programs the
// test runs is missing, the test is skipped with the reason, or fails with it
// when the environment variable CI is set, since continuous integration must
// run every end-to-end test.
void requireEndToEnd(const std::vector<std::filesystem::path>& programs);

}  // namespace suite::testing
