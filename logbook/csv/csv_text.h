#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace logbook::csv {

// The fields of one row, each quoted when it must be (suite::csvField),
// separated by commas and ended by CR LF. The row is filled with empty
// fields up to width.
std::string csvRow(const std::vector<std::string>& fields, std::size_t width = 0);

// Whole tenths of an hour as hours with one decimal: 44 is "4.4", 0 "0.0".
std::string tenthsText(int tenths);

}  // namespace logbook::csv
