/*
 * Turns values into the text of CSV rows, leaving quoting and padding to the suite's helpers.
 */
#include "logbook/csv/csv_text.h"

#include <cstdlib>

#include "suite/text/csv_fields.h"

namespace logbook::csv {

std::string csvRow(const std::vector<std::string>& fields, std::size_t width) {
  std::vector<std::string> written;
  written.reserve(fields.size());
  for (const std::string& field : fields) written.push_back(suite::csvField(field));
  return suite::csvLine(written, "\r\n", width);
}

std::string tenthsText(int tenths) {
  // The sign is written apart because -4 / 10 is 0 and would lose it: -4 gives "-0.4".
  const std::string sign = tenths < 0 ? "-" : "";
  const int whole = std::abs(tenths);
  return sign + std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

}  // namespace logbook::csv
