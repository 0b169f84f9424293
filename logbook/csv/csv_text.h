#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace logbook::csv {

// A field as RFC 4180 writes it: in double quotes, its quotes doubled, when
// it holds a comma, a double quote, CR or LF; else as it stands (blanks are
// part of a field).
std::string csvField(std::string_view text);
// The fields of one row, separated by commas and ended by CR LF. The row is
// filled with empty fields up to width.
std::string csvRow(const std::vector<std::string>& fields, std::size_t width = 0);

// Whole tenths of an hour as hours with one decimal: 44 is "4.4", 0 "0.0".
std::string tenthsText(int tenths);

}  // namespace logbook::csv
