#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avlib/csv_table.h"

namespace avlib {

// A frequency in MHz, written as digits with at most three decimals
// (118.325, 122.8), in kHz; nothing for any other text.
std::optional<long> kilohertzOf(std::string_view megahertz);

// Reads the fields of one CSV row by column name, each checked against what
// its library field holds. The first field that does not fit is kept as the
// row's problem; the values read after it do not matter.
class RowReader {
 public:
  RowReader(const CsvRow& row, const std::vector<std::string_view>& columns) : row_(row), columns_(columns) {}

  // A text of shortest to longest characters.
  std::string text(std::string_view column, std::size_t shortest, std::size_t longest);
  // A whole number from lowest to highest; an empty field is 0.
  int whole(std::string_view column, int lowest, int highest);
  // Decimal degrees from -limit to limit.
  float degrees(std::string_view column, int limit);
  // A frequency in MHz as its code; an empty field is no frequency. A text the
  // export would not show back as the same frequency is refused.
  std::int16_t frequency(std::string_view column);
  // A facility digit: 0, 1 or 2.
  int flag(std::string_view column);
  // Y, N (either case) or empty, which is stored as a blank.
  char dme(std::string_view column);

  const std::optional<std::string>& problem() const { return problem_; }

 private:
  const std::string& field(std::string_view column) const;
  void refuse(std::string reason);

  const CsvRow& row_;
  const std::vector<std::string_view>& columns_;
  std::optional<std::string> problem_;
};

}  // namespace avlib
