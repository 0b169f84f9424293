#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logbook::csv {

// The rows of a CSV file (RFC 4180: fields in double quotes may hold commas,
// doubled quotes and line breaks) or of a tab-separated one (no quoting), one
// at a time. Rows end at LF or CR LF; a UTF-8 byte-order mark first is
// skipped. The bytes must outlive the reader.
class CsvReader {
 public:
  enum class Separator { comma, tab };
  CsvReader(std::string_view bytes, Separator separator);

  // The next row into fields (reused from call to call); false after the
  // last row or at a quoted field that does not end (problem() says where).
  bool next(std::vector<std::string>& fields);
  // The line the row last read begins on, from 1.
  int line() const { return rowLine_; }
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  bool readQuoted(std::string& field);

  std::string_view bytes_;
  std::size_t at_ = 0;
  char separator_;
  int nextLine_ = 1;
  int rowLine_ = 0;
  std::optional<std::string> problem_;
};

// The separator a file's first line uses: tab when it holds a tab and no comma
// outside quotes before it.
CsvReader::Separator separatorOf(std::string_view bytes);

}  // namespace logbook::csv
