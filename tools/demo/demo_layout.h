#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/base/clock.h"
#include "suite/files/disk.h"

namespace demo {

// What layOutDemo did: lines for the user, and whether the demo can start.
struct DemoLayout {
  std::vector<std::string> made;      // "a logbook around 12-25-26", ...
  std::vector<std::string> failures;  // what could not be made, and why
  bool ok() const { return failures.empty(); }
};

// Lays out a demonstration directory on demoDisk, leaving what is already
// there: unless the state file avstate.ini is there (a demo that has started
// before), a logbook around today (pl.dat, pllog.dat) and the state file of a
// first start with today's date; unless avwn.dat is there, the navigation
// libraries built from airports.csv, users.csv and vors.csv on dataDisk.
DemoLayout layOutDemo(suite::Disk& demoDisk, suite::Disk& dataDisk, const suite::CalendarTime& today);

}  // namespace demo
