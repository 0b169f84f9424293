#pragma once

#include <string>

#include "logbook/model/currency.h"
#include "logbook/model/flight_hours.h"
#include "logbook/model/logbook_commit.h"
#include "logbook/model/profile.h"
#include "logbook/model/report_selection.h"
#include "suite/program/platform.h"
#include "suite/program/suite_state.h"

namespace logbook {

// What the dispatch loop runs next. Screens return it; modal routines
// (field input, date entry, questions) return their results instead.
enum class Screen {
  logbookRecompute,  // computeCurrency, then the logbook screen
  logbook,           // the logbook screen alone
  changeTopData,
  logFlight,
  confirmAbandon,
  printSelection,
  report,
  reset,
  leave,
};

// The working values of one run of the logbook, handed to every screen. The
// program object owns it; platform and state are borrowed from main.
struct LogbookContext {
  LogbookContext(suite::Platform& machine, suite::SuiteState& suiteState)
      : platform(machine), state(suiteState) {}

  suite::Platform& platform;
  suite::SuiteState& state;
  LogbookProfile logbook;
  // Set by every change to logbook; the leave then rewrites the profile file.
  bool profileChanged = false;
  // The years in which the suite date has the logbook read its dates, and
  // the day number of the suite date in them.
  CenturyWindow century;
  int todayNumber = 0;
  PrintSelection printSelection;
  int selectionCursor = 1;
  FlightHours currentFlight;
  CurrencyFigures currency;
  // The profile as the profile file holds it: a logged flight is saved over
  // it at once, without the edits the leave has not saved yet.
  LogbookProfile savedProfile;
  LogbookFiles files;
};

}  // namespace logbook
