/*
 * Turns the raw fields of a published row into numbers, places and library texts, and records why
 * a field could not be used. The numeric readers parse a field to its very end; what is malformed
 * or out of range goes through warn and comes back as nothing. A Checker holds just a view of the
 * file name and a pointer to the notes, so both must outlive it.
 */
#include "tools/avlib/published_fields.h"

#include <charconv>
#include <cmath>

#include "tools/avlib/published_texts.h"

namespace avlib {

// The column must be a slot the row really has: the index is not checked, and a negative one would
// turn into a huge number.
const std::string& field(const CsvRow& row, int column) {
  return row.fields[static_cast<std::size_t>(column)];
}

// Changes only the ASCII letters, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void Checker::warn(const CsvRow& row, const std::string& reason, std::string_view outcome) {
  if (notes_)
    notes_->warnings.push_back({std::string(file_), row.line, reason + "; " + std::string(outcome)});
}

std::optional<float> Checker::degrees(const CsvRow& row, int column, std::string_view name, float limit,
                                      std::string_view outcome) {
  const std::string& text = field(row, column);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, so "39.8N" is caught by
  // comparing the end; it also accepts "nan" and "inf", which isfinite turns away. An empty field
  // draws a warning here, unlike in whole and decimal.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    warn(row, "the " + std::string(name) + " \"" + text + "\" is not a number of degrees", outcome);
    return std::nullopt;
  }
  // The limit itself is allowed, and the test sees the rounded single: 90.000001 becomes 90 and
  // passes.
  if (std::fabs(value) > limit) {
    warn(row,
         "the " + std::string(name) + " " + text + " is not between -" +
             std::to_string(static_cast<int>(limit)) + " and " + std::to_string(static_cast<int>(limit)),
         outcome);
    return std::nullopt;
  }
  return value;
}

std::optional<Place> Checker::place(const CsvRow& row, int latitudeColumn, int longitudeColumn,
                                    std::string_view outcome) {
  // Both columns are read before either is tested, so a row with two bad coordinates gets two
  // warnings.
  const std::optional<float> latitude = degrees(row, latitudeColumn, "latitude_deg", 90, outcome);
  const std::optional<float> longitude = degrees(row, longitudeColumn, "longitude_deg", 180, outcome);
  if (!latitude || !longitude) return std::nullopt;
  return Place{*latitude, *longitude};
}

std::optional<long> Checker::whole(const CsvRow& row, int column, std::string_view name, long lowest,
                                   long highest, long none, std::string_view outcome) {
  const std::string& text = field(row, column);
  // Returned before the range check, so `none` may lie outside lowest to highest and still be told
  // apart from a real value.
  if (text.empty()) return none;
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too many for a long end here as well, as an error of from_chars, and not in the range
  // check below.
  if (error != std::errc() || end != text.data() + text.size()) {
    warn(row, "the " + std::string(name) + " \"" + text + "\" is not a whole number", outcome);
    return std::nullopt;
  }
  if (value < lowest || value > highest) {
    warn(row,
         "the " + std::string(name) + " " + text + " is not between " + std::to_string(lowest) + " and " +
             std::to_string(highest),
         outcome);
    return std::nullopt;
  }
  return value;
}

std::optional<double> Checker::decimal(const CsvRow& row, int column, std::string_view name,
                                       std::string_view outcome) {
  const std::string& text = field(row, column);
  // Empty and unusable both give nothing; only the warning tells them apart.
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    warn(row, "the " + std::string(name) + " \"" + text + "\" is not a number", outcome);
    return std::nullopt;
  }
  return value;
}

std::string Checker::text(const CsvRow& row, int column, std::string_view name) {
  LibraryText text = libraryText(field(row, column));
  // One warning per field, however many stray bytes it has; the text is still used.
  if (!text.utf8) warn(row, "the " + std::string(name) + " is not UTF-8 text", "its stray bytes are \"?\"");
  if (notes_) notes_->unmatched += text.unmatched;
  return std::move(text.text);
}

}  // namespace avlib
