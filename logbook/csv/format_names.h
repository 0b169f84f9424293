#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "logbook/csv/csv_layouts.h"
#include "logbook/csv/source_flights.h"

namespace logbook::csv {

// The values of --format: the layout each names for the export and for the
// import (nothing where that task has no such layout). "auto", the import's
// default, is no layout and is not in the table.
struct FormatName {
  std::string_view name;
  std::optional<ExportFormat> exported;
  std::optional<SourceFormat> imported;
};
inline constexpr std::array kFormatNames{
    FormatName{"myflightbook", ExportFormat::myFlightbook, SourceFormat::myFlightbook},
    FormatName{"foreflight", ExportFormat::foreFlight, SourceFormat::foreFlight},
    FormatName{"suite", ExportFormat::suite, SourceFormat::suite},
    FormatName{"logten", std::nullopt, SourceFormat::logTen},
};

// The row of the table that name is, or nullptr.
const FormatName* formatNamed(std::string_view name);
// The name of an import layout, as --format and the import's summary say it.
std::string_view sourceFormatName(SourceFormat format);

}  // namespace logbook::csv
