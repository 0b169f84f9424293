/*
 * Turns single values into CSV text and joins them into rows.
 */
#include "logbook/csv/csv_text.h"

#include <algorithm>
#include <cstdlib>

namespace logbook::csv {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    // The text a "b" becomes "a ""b""".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string csvRow(const std::vector<std::string>& fields, std::size_t width) {
  std::string row;
  // The width is a minimum: a longer row is not cut.
  const std::size_t count = std::max(fields.size(), width);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) row += ',';
    if (i < fields.size()) row += csvField(fields[i]);
  }
  return row + "\r\n";
}

std::string tenthsText(int tenths) {
  // The sign is set apart because -5 / 10 is 0 and would lose it; -5 gives "-0.5".
  const std::string sign = tenths < 0 ? "-" : "";
  const int whole = std::abs(tenths);
  return sign + std::to_string(whole / 10) + "." + std::to_string(whole % 10);
}

}  // namespace logbook::csv
