#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avlib/csv_table.h"

namespace avlib {

// The field of a row in the column's slot.
const std::string& field(const CsvRow& row, int column);

// A place as published: decimal degrees, north and east positive.
struct Place {
  float latitude = 0;
  float longitude = 0;
};

// What reading the selected rows noted besides the libraries.
struct ReadingNotes {
  std::vector<Refusal> warnings;  // values that could not be used, by file and line
  int unmatched = 0;              // characters written as "?"
};

// Reads the numbers and texts of the rows of one published file. A value
// that cannot be used is nothing, with a warning naming the file, the row's
// line, the column and what became of it (`outcome`); a checker without
// notes reads in silence, for rows outside the selection.
class Checker {
 public:
  Checker(std::string_view file, ReadingNotes* notes) : file_(file), notes_(notes) {}

  void warn(const CsvRow& row, const std::string& reason, std::string_view outcome);
  // Decimal degrees from -limit to limit, read as the single they are stored as.
  std::optional<float> degrees(const CsvRow& row, int column, std::string_view name, float limit,
                               std::string_view outcome);
  // The place of latitude_deg and longitude_deg in these columns.
  std::optional<Place> place(const CsvRow& row, int latitudeColumn, int longitudeColumn,
                             std::string_view outcome);
  // A whole number from lowest to highest; an empty field is `none`.
  std::optional<long> whole(const CsvRow& row, int column, std::string_view name, long lowest, long highest,
                            long none, std::string_view outcome);
  // A decimal number; nothing for an empty field too.
  std::optional<double> decimal(const CsvRow& row, int column, std::string_view name,
                                std::string_view outcome);
  // The field as library text (libraryText); its "?" are counted.
  std::string text(const CsvRow& row, int column, std::string_view name);

 private:
  std::string_view file_;
  ReadingNotes* notes_;
};

}  // namespace avlib
