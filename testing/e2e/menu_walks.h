#pragma once

#include <string>

#include "testing/e2e/tmux_driver.h"

namespace suite::testing {

// From the menu avrt: the logbook's print function (2), P, then the report
// letter ("A" every selected entry with the totals, "T" the totals only).
// Fails the test with the screen when a step does not show.
void printLogbookFromMenu(TmuxDriver& tmux, const std::string& report);

}  // namespace suite::testing
