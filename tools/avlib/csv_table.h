#pragma once

#include <functional>
#include <memory>
#include <optional>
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

// One data row of a CSV file: the line it starts on and the fields of the
// columns asked for, in the order asked, as the file spells them (UTF-8).
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRow> rows;
  std::vector<Refusal> refusals;
};

// The rows of a CSV file (RFC 4180: quoted fields with commas, doubled
// quotes and line breaks; LF or CR LF line ends; a UTF-8 byte order mark is
// passed over), read by libcsv in strict mode. The header row names the
// columns; they are found by name in any order and other columns are passed
// over. A required column missing from the header, or quoting that is not
// CSV, is refused with its line; so is a row whose field count differs from
// the header's. Empty lines are passed over. An optional column that is
// missing reads as empty fields.
// The same rules for a file read in parts: each row goes to onRow as it
// ends, and only the row being read is held. Reading stops at the first
// refusal (feed says so); finish gives the refusals of the file.
class CsvReader {
 public:
  CsvReader(std::string_view file, const std::vector<std::string_view>& required,
            const std::vector<std::string_view>& optional, std::function<void(CsvRow&&)> onRow);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  bool feed(std::string_view part);
  std::vector<Refusal> finish();

 private:
  struct Parsing;
  bool parse(std::string_view bytes);
  std::unique_ptr<Parsing> parsing_;
};

CsvTable readCsvTable(std::string_view file, std::string_view bytes,
                      const std::vector<std::string_view>& required,
                      const std::vector<std::string_view>& optional = {});

// A field as code page 437 bytes, stored as it stands, or the reason it
// cannot be: not UTF-8, a control character, a comma or double quote (which
// the export's lines cannot hold), a character without a code page 437 byte.
std::optional<std::string> cp437Field(std::string_view field, std::string& reason);

}  // namespace avlib
