/*
 * Builds CSV text in two steps: csvField quotes one value, then csvLine joins finished fields
 * without quoting them again.
 */
#include "suite/text/csv_fields.h"

#include <algorithm>

namespace suite {

std::string csvField(std::string_view text, CsvQuoting quoting) {
  if (quoting == CsvQuoting::whenNeeded && text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    // Doubling comes before the append: a"b is written "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string csvLine(const std::vector<std::string>& writtenFields, std::string_view lineEnd,
                    std::size_t width) {
  std::string line;
  // Width only pads, never cuts: a and b with width 4 give "a,b,,".
  const std::size_t count = std::max(writtenFields.size(), width);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    if (i < writtenFields.size()) line += writtenFields[i];
  }
  line += lineEnd;
  return line;
}

}  // namespace suite
