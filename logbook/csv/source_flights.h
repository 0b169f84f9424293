#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/model/hour_columns.h"

namespace logbook::csv {

// The layouts the import reads, each known by its header.
enum class SourceFormat { suite, myFlightbook, foreFlight, logTen };

// The category a file gives a flight, from its class (ASEL, AMEL, the
// others) or, in the suite's layout, from its figures.
enum class SourceCategory { unsaid, sel, mel, other };

// One flight as a file gives it: its texts as they stand, in UTF-8.
struct SourceFlight {
  int line = 0;
  std::string date;
  std::string tailNumber;
  std::string model;
  SourceCategory category = SourceCategory::unsaid;
  // The service layouts' figures.
  std::string total, night, actualInstrument, simulatedInstrument, pic, dualReceived;
  std::string route;  // the airports joined by "-", "KDEN-KCOS"
  std::string remarks;
  // The suite's layout: the slot, the aircraft's name and SEL to DUAL.
  std::string slot;
  std::string aircraftName;
  std::optional<std::array<std::string, kFlightFigures>> figures;
};

// The flights of a file, in its order, or why it cannot be read at all (a
// header that is no known layout, a quoted field that does not end), with
// the line. A format of nothing finds it by the header.
struct SourceRead {
  SourceFormat format = SourceFormat::suite;
  std::optional<std::string> problem;
  int problemLine = 0;
};
SourceRead readSourceFlights(std::string_view bytes, std::optional<SourceFormat> format,
                             const std::function<void(SourceFlight&&)>& flight);

// The header of the suite's own layout.
extern const std::vector<std::string> kSuiteHeaders;

}  // namespace logbook::csv
