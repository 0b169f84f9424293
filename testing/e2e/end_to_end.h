#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace suite::testing {

// For the SetUp of an end-to-end test: when tmux, one of the programs the
// test runs or one of the tools it needs on the PATH ("strace") is missing,
// the test is skipped with the reason, or fails with it when the environment
// variable CI is set, since continuous integration must run every
// end-to-end test.
void requireEndToEnd(const std::vector<std::filesystem::path>& programs,
                     const std::vector<std::string>& tools = {});
// The same for a piece the test found missing itself (a server that would
// not start): skipped with the reason, or failed under CI.
void requireEndToEndPiece(const std::optional<std::string>& missing);

}  // namespace suite::testing
