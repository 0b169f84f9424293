#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/csv/source_flights.h"
#include "logbook/model/dates.h"
#include "logbook/model/hour_columns.h"

namespace logbook::csv {

// Hours as today's logbooks write them, in whole tenths rounded half up
// (1.25 is 1.3, 1.24 is 1.2; 1:03 is 63 minutes, 1.05 hours, so 1.1): decimal
// hours ("1.2", ".5", "2") or hours and minutes ("1:05"). An empty text is
// 0; nothing for a text that is no figure or a negative one.
std::optional<int> tenthsOfHours(std::string_view text);

// A date as the files write it, ISO ("2026-07-04") or in the usual US forms
// ("7/4/2026", "07/04/26", "07-04-2026", "07-04-26"), as the logbook's date
// text "07-04-26". Nothing for another form, a day the date entry refuses
// (no 00, no February 30, no April 31) or a year outside the century window.
std::optional<std::string> logbookDate(std::string_view text, CenturyWindow century);

// Which instrument time of a service's file gives the logbook's IFR.
enum class InstrumentTime { both, actual, simulated };

// A source flight as the logbook will hold it, but for its aircraft slot:
// the date text, the six stored figures in tenths (SEL, MEL, OTHER, DAY,
// VFR, PIC) and the remarks in CP437 as a typed remark holds them.
struct ImportedFlight {
  int line = 0;
  std::string date;
  std::array<int, 6> stored{};
  std::string remarks;
  bool remarksCut = false;
  // The aircraft: the tail number and model (CP437) of the service layouts,
  // or the suite layout's slot and, when the row names one, the name.
  std::string tailNumber;
  std::string model;
  int slot = 0;
};
enum StoredFigure { kStoredSel, kStoredMel, kStoredOther, kStoredDay, kStoredVfr, kStoredPic };

// The flight of a source row, or why the logbook cannot hold it (the
// figures not in its pairs, over its limits, a date it does not take...).
struct FlightMapping {
  std::optional<ImportedFlight> flight;
  std::string refusal;
};
FlightMapping importedFlight(const SourceFlight& source, CenturyWindow century, InstrumentTime instrument);

// The remarks of a service's flight: the route first, then the remarks,
// unless they begin with it already (after a business "@"), as the export
// writes them.
std::string remarksWithRoute(std::string_view route, std::string_view remarks);

}  // namespace logbook::csv
