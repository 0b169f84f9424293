/*
 * Checks the fields of published rows and turns them into numbers and library texts. Each reading
 * method of Checker takes its raw text from field; for a bad value it adds a refusal through
 * refuse and returns nothing, so a caller can go on to the next field and gather several problems
 * of one row. The refusal list and the file name belong to the caller and must outlive the
 * Checker.
 */
#include "tools/avlib/published_fields.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "tools/avlib/published_texts.h"

namespace avlib {

// The column must be a slot the row has, since the index goes straight into the vector.
const std::string& field(const CsvRow& row, int column) {
  return row.fields[static_cast<std::size_t>(column)];
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void Checker::refuse(const CsvRow& row, std::string reason) {
  refusals_.push_back({std::string(file_), row.line, std::move(reason)});
}

std::optional<float> Checker::degrees(const CsvRow& row, int column, std::string_view name, float limit) {
  const std::string& text = field(row, column);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't read: 39.5N gives 39.5 and is caught by the
  // end test, while nan and inf parse in full and are caught by isfinite.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    refuse(row, "the " + std::string(name) + " \"" + text + "\" is not a number of degrees");
    return std::nullopt;
  }
  if (std::fabs(value) > limit) {
    refuse(row, "the " + std::string(name) + " " + text + " is not between -" +
                    std::to_string(static_cast<int>(limit)) + " and " +
                    std::to_string(static_cast<int>(limit)));
    return std::nullopt;
  }
  return value;
}

std::optional<long> Checker::whole(const CsvRow& row, int column, std::string_view name, long lowest,
                                   long highest, long none) {
  const std::string& text = field(row, column);
  // none skips the range test, so it may lie outside lowest to highest.
  if (text.empty()) return none;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    refuse(row, "the " + std::string(name) + " \"" + text + "\" is not a whole number");
    return std::nullopt;
  }
  if (value < lowest || value > highest) {
    refuse(row, "the " + std::string(name) + " " + text + " is not between " + std::to_string(lowest) +
                    " and " + std::to_string(highest));
    return std::nullopt;
  }
  return value;
}

// ok is cleared but never set here, so one flag that starts as true can cover several calls.
std::optional<double> Checker::decimal(const CsvRow& row, int column, std::string_view name, bool& ok) {
  const std::string& text = field(row, column);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    refuse(row, "the " + std::string(name) + " \"" + text + "\" is not a number");
    ok = false;
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> Checker::text(const CsvRow& row, int column) {
  std::string reason;
  std::optional<std::string> text = libraryText(field(row, column), reason);
  if (!text) refuse(row, reason);
  return text;
}

}  // namespace avlib
