#pragma once

#include <string>

#include "logbook/model/profile.h"
#include "suite/suite_state.h"
#include "suite/testing/test_platform.h"

namespace logbook::testing {

// One run of the logbook on the virtual platform: the suite state of the
// menu program, a profile file, and the data-disk file so the return to the
// menu program passes at once.
struct LogbookScenario {
  explicit LogbookScenario(int logbookFunction, const LogbookProfile& profile = sampleProfile());

  // A pilot with totals and currency entries.
  static LogbookProfile sampleProfile();
  // Runs the program until it ends (the end is caught here).
  void run();
  LogbookProfile savedProfile() const;

  suite::testing::TestPlatform tp;
  suite::SuiteState state;
};

}  // namespace logbook::testing
