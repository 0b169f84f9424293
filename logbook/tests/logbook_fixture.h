#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "logbook/logbook.h"
#include "suite/exits.h"
#include "suite/testing/test_platform.h"

namespace logbook {

// Runs the modal routines of a Logbook on their own.
class LogbookProbe {
 public:
  LogbookProbe(suite::Platform& platform, suite::SuiteState& state) : logbook_(platform, state) {}
  FieldResult inputField(int row, int column, InputMode mode, int maxLength = 0) {
    return logbook_.inputField(row, column, mode, maxLength);
  }
  std::optional<std::string> enterDate(int row, int column) { return logbook_.enterDate(row, column); }
  bool dateCancelled() const { return logbook_.dateCancelled_; }

 private:
  Logbook logbook_;
};

// A pilot with hours, current at night and under instrument rules on
// 12-25-89, with no date due.
LogbookProfile samplePilot();

// A suite state of 12-25-89 with four aircraft, the data disk in place and
// an empty current directory for the logbook's files.
class LogbookTest : public ::testing::Test {
 protected:
  LogbookTest();

  // Runs the logbook until it ends and returns how it ended.
  suite::ProgramEnd runLogbook();
  // Runs body (a modal routine) and returns the program end it throws.
  template <typename Body>
  suite::ProgramEnd programEndOf(Body body) {
    try {
      body();
    } catch (const suite::ProgramEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the program did not end";
    return {};
  }

  // Attributes of the colour roles of the state.
  std::uint8_t normal() const;
  std::uint8_t bar() const;
  std::uint8_t warning() const;
  std::uint8_t marker() const;

  // Writes profile as "pl.dat".
  void writeProfile(const LogbookProfile& profile);

  suite::testing::TestPlatform tp;
  suite::SuiteState state;
};

}  // namespace logbook
