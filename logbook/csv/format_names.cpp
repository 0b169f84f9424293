/*
 * Searches the table of --format values both ways, by name and by import layout.
 */
#include "logbook/csv/format_names.h"

#include <algorithm>

namespace logbook::csv {

// The match is exact, capitals included; the pointer leads into the constant table.
const FormatName* formatNamed(std::string_view name) {
  const auto* found = std::find_if(kFormatNames.begin(), kFormatNames.end(),
                                   [name](const FormatName& format) { return format.name == name; });
  return found == kFormatNames.end() ? nullptr : found;
}

std::string_view sourceFormatName(SourceFormat format) {
  const auto* found = std::find_if(kFormatNames.begin(), kFormatNames.end(),
                                   [format](const FormatName& row) { return row.imported == format; });
  // Relies on a row for format: a new SourceFormat needs its row in kFormatNames first.
  return found->name;
}

}  // namespace logbook::csv
