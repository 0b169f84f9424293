#pragma once

#include <gtest/gtest.h>

#include <string>

#include "logbook/logbook.h"
#include "suite/base/exits.h"
#include "testing/doubles/test_platform.h"

namespace logbook {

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
