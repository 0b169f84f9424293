#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"
#include "testing/e2e/tmux_driver.h"

namespace duat {

// avduat under tmux with the built-in modem as serial port 1 and a phone
// book of its own, in a directory of its own, its standard error kept in
// stderr.txt: for the tests of phone-book programs.
class PhoneBookSession : public ::testing::Test {
 protected:
  void SetUp() override;
  // Writes the phone book with the mode given, a directory whose entries 1
  // to entries are "Program N" dialing 555-020N, and starts avduat on its
  // dial screen; toolsFirst, when given, is put before PATH.
  void startWith(const std::string& phoneBook, int entries,
                 std::filesystem::perms bookMode = std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write,
                 const std::string& toolsFirst = "");
  ::testing::AssertionResult shows(const std::vector<std::string>& keys, const std::string& shown,
                                   std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Alt-H, no report, and the dial screen again.
  ::testing::AssertionResult hangUp();
  // duat.tmp after its header.
  std::string captured() const;
  // Esc to the menu, and the menu left.
  void leave();

  suite::testing::TestPlatform files;
  suite::testing::TmuxDriver tmux;
};

}  // namespace duat
