#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "duat/model/settings_file.h"
#include "suite/base/exits.h"
#include "suite/host/io/posix_open_file.h"
#include "suite/program/suite_state.h"
#include "testing/doubles/scripted_modem.h"
#include "testing/doubles/test_platform.h"

namespace duat {

// A suite state of 12-25-89 in the suite's colours, an empty current
// directory for the program's files, printer 1 ready, and a scripted modem
// on serial port 1 (port 2 has no device).
class DuatTest : public ::testing::Test {
 protected:
  DuatTest();

  // Runs the program on the script until it ends and returns how it ended;
  // a script that runs out fails the test with the screen.
  suite::ProgramEnd runDuat();
  // Runs the program until the script runs out, to look at the screen then.
  void runUntilTheScriptEnds();

  // The settings file the program finds, and what it holds now.
  void writeSettings(const StoredSettings& stored);
  StoredSettings settingsFile() const;

  // Attributes of the colour pairs of the state.
  std::uint8_t normal() const;
  std::uint8_t value() const;
  std::uint8_t highlight() const;
  static std::uint8_t bar();

  // A script step that looks at the program where the script has reached.
  void check(std::function<void()> look) { tp.terminal.then(std::move(look)); }

  suite::testing::TestPlatform tp;
  suite::SuiteState state;
  suite::testing::ScriptedModem modem{&tp.terminal};
  suite::host::PosixFileCreator files{tp.disk};
};

}  // namespace duat
