#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace logbook::csv {

// The rows of a CSV file (RFC 4180: fields in double quotes may hold commas,
// doubled quotes and line breaks) or of a tab-separated one (no quoting), one
// at a time, read by libcsv in strict mode a piece at a time. Rows end at LF
// or CR LF; empty lines are passed over; a UTF-8 byte-order mark first is
// skipped; blanks around a field are kept. The bytes must outlive the reader.
class CsvReader {
 public:
  enum class Separator { comma, tab };
  CsvReader(std::string_view bytes, Separator separator);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next row into fields; false after the last row or at bytes that are
  // not CSV (problem() says what and where).
  bool next(std::vector<std::string>& fields);
  // The line the row last read begins on, from 1.
  int line() const { return rowLine_; }
  const std::optional<std::string>& problem() const { return problem_; }
  int problemLine() const { return problemLine_; }

 private:
  struct Parser;
  void parseMore();

  std::string_view bytes_;
  std::size_t at_ = 0;
  std::unique_ptr<Parser> parser_;
  bool finished_ = false;
  int rowLine_ = 0;
  std::optional<std::string> problem_;
  int problemLine_ = 0;
};

// The separator a file's first line uses: tab when it holds a tab and no comma
// outside quotes before it.
CsvReader::Separator separatorOf(std::string_view bytes);

}  // namespace logbook::csv
