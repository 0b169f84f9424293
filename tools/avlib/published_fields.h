#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avlib/csv_table.h"

namespace avlib {

// The field of a row in the column's slot.
const std::string& field(const CsvRow& row, int column);

// ASCII letters in capitals.
std::string upper(std::string text);

// Reads the numbers and texts of the rows of one published file; each
// problem is refused with the file, the row's line and the column's name.
class Checker {
 public:
  Checker(std::string_view file, std::vector<Refusal>& refusals) : file_(file), refusals_(refusals) {}

  void refuse(const CsvRow& row, std::string reason);
  // Decimal degrees from -limit to limit, read as the single they are stored as.
  std::optional<float> degrees(const CsvRow& row, int column, std::string_view name, float limit);
  // A whole number from lowest to highest; an empty field is none.
  std::optional<long> whole(const CsvRow& row, int column, std::string_view name, long lowest, long highest,
                            long none = 0);
  // A decimal number; nothing for an empty field, and for a refused one,
  // which also clears ok.
  std::optional<double> decimal(const CsvRow& row, int column, std::string_view name, bool& ok);
  // The field as library text (libraryText).
  std::optional<std::string> text(const CsvRow& row, int column);

 private:
  std::string_view file_;
  std::vector<Refusal>& refusals_;
};

}  // namespace avlib
