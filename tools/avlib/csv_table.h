#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace avlib {

// Why a line of an input file cannot go into a library. Line 0 stands for
// the file as a whole.
struct Refusal {
  std::string file;
  int line = 0;
  std::string reason;
};

// "airports.csv:12: reason", or "airports.csv: reason" for the whole file.
std::string refusalText(const Refusal& refusal);

// One data row of a CSV file: its line number and its fields as CP437 bytes.
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRow> rows;
  std::vector<Refusal> refusals;
};

// The rows of a CSV file in UTF-8 with a header row, fields separated by
// commas, no quoting, LF or CR LF line ends. A header other than columns is
// refused for the file; a row is refused for a wrong number of fields, a
// double quote, a control character, bytes that are not UTF-8 or a character
// without a code page 437 byte. Empty lines are passed over.
CsvTable readCsvTable(std::string_view file, std::string_view bytes,
                      const std::vector<std::string_view>& columns);

}  // namespace avlib
