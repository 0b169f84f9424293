#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite {

// The CSV the suite writes (RFC 4180): avplcsv's logbooks and avlib's dump.

// How a text field is quoted: only when it holds a comma, a double quote, CR
// or LF (the logbook export), or always (the published airport files).
enum class CsvQuoting { whenNeeded, always };

// A field in double quotes, its quotes doubled, as quoting asks; else as it
// stands (blanks are part of a field).
std::string csvField(std::string_view text, CsvQuoting quoting = CsvQuoting::whenNeeded);

// Fields already written as fields, separated by commas, filled with empty
// fields up to width, and ended by lineEnd.
std::string csvLine(const std::vector<std::string>& writtenFields, std::string_view lineEnd,
                    std::size_t width = 0);

}  // namespace suite
