#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/doubles/test_platform.h"

namespace bench {

// Where the programs of the suite were built.
struct SuitePrograms {
  std::filesystem::path avpl;
  std::filesystem::path avlx;
  std::filesystem::path avduat;
  std::filesystem::path avrt;
};

// A program on its first screen: how it is started and the text that shows
// the screen is there.
struct FirstScreen {
  std::string name;
  std::filesystem::path program;
  std::vector<std::string> arguments;
  int row = 1;
  std::u32string shown;
};

// A temporary directory with the demonstration data of the whole suite, as
// the demonstration script makes it: the state file "state.ini" (logbook
// function 1), the demonstration logbook and the libraries built from data/.
// Throws std::runtime_error when it cannot be made.
class DemoWorkspace {
 public:
  DemoWorkspace();

  const std::filesystem::path& directory() const { return directory_.path(); }
  // avpl on its logbook screen, avlx on its selection screen, avduat on its
  // dial screen and avrt on its menu, each started in directory().
  static std::vector<FirstScreen> firstScreens(const SuitePrograms& programs);

 private:
  suite::testing::TempDirectory directory_;
};

}  // namespace bench
