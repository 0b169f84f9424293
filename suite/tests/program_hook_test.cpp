#include "suite/program/program_hook.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

// The action is there exactly as long as its registration, and an earlier
// owner that ends after a later one installed takes nothing away from it.
TEST(ProgramHook, TheActionLastsAsLongAsItsRegistration) {
  ProgramHook<int> hook;
  std::vector<int> first;
  std::vector<int> second;
  hook(1);
  {
    ProgramHook<int>::Registration kept;
    {
      auto earlier = hook.install([&](int n) { first.push_back(n); });
      hook(2);
      auto later = hook.install([&](int n) { second.push_back(n); });
      earlier.reset();
      hook(3);
      kept = std::move(later);
    }
    hook(4);
  }
  hook(5);
  EXPECT_EQ(first, std::vector<int>{2});
  EXPECT_EQ(second, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace suite
