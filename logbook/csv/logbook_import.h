#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/csv/imported_flight.h"
#include "logbook/csv/logbook_export.h"
#include "logbook/csv/source_flights.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/logbook_commit.h"
#include "suite/files/disk.h"
#include "suite/program/suite_state.h"

namespace logbook::csv {

struct ImportChoices {
  std::optional<SourceFormat> format;  // nothing: by the file's header
  InstrumentTime instrument = InstrumentTime::both;
  bool replace = false;
  // --aircraft TAIL=SLOT: the flights of a tail number logged in a slot
  // (upper-case tail number to slot 1 to 30).
  std::map<std::string, int> aircraftSlots;
};

// An aircraft the import writes into a free slot of the suite's list.
struct AddedAircraft {
  int slot = 0;
  std::string name;  // CP437, "N4455Q C172"
};

// What an import does, worked out before anything is written.
struct ImportPlan {
  std::optional<std::string> refusal;  // the logbook or the whole file cannot be used
  std::vector<std::string> refusals;   // flights the logbook cannot hold: "FILE:LINE: reason"
  SourceFormat format = SourceFormat::suite;
  bool replace = false;
  int flightsRead = 0;
  int added = 0;    // append: flights added; replace: flights of the new log
  int skipped = 0;  // append: flights the log holds already
  int oldFlights = 0;
  int remarksCut = 0;
  std::vector<AddedAircraft> aircraft;
  LogbookFiles files;
  LogbookProfile before;
  LogbookProfile after;
  std::vector<FlightRecord> records;  // append: the records added; replace: the new log
  bool changesLogbook = false;

  bool accepted() const { return !refusal && refusals.empty(); }
};

// Reads the file (bytes, named fileName in messages) and the logbook and
// works out the import; nothing is written. Every flight of the file is
// mapped or refused; any refusal refuses the whole import.
ImportPlan planImport(suite::Disk& disk, const suite::SuiteState& state, std::string_view fileName,
                      std::string_view bytes, const ImportChoices& choices);

// Writes the plan's log and totals as one change.
CommitResult commitImport(suite::Disk& disk, const ImportPlan& plan);

// The aircraft list with the plan's aircraft in their slots.
void addAircraft(const ImportPlan& plan, suite::SuiteState& state);

// What the import did or, for a dry run, would do: flights read, added,
// skipped as already there, refused; aircraft added to which slots; the
// totals before and after.
std::string importSummary(const ImportPlan& plan, bool dryRun);

}  // namespace logbook::csv
