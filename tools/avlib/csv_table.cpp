/*
 * Turns CSV bytes, whole or in parts, into rows holding just the wanted columns, and collects the
 * reasons for whatever is refused. CsvReader::feed passes over a byte order mark and hands the
 * bytes to parse, where libcsv calls takeField for each field and endRecord for each line end;
 * both work on the one Gathering inside Parsing. The first record that is not empty becomes the
 * header, and later ones go to onRow. A caller feeds the parts in order and then calls finish
 * once, which ends the last record and hands over the refusals.
 */
#include "tools/avlib/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "suite/text/cp437.h"
#include "suite/text/cp437_transliteration.h"

namespace avlib {
namespace {

// What the libcsv callbacks gather: the header's columns, then the rows.
struct Gathering {
  std::string file;
  // Views, not copies, so the text of the column names must outlive the reader. The required names
  // come first: a slot below required is a required column.
  std::vector<std::string_view> wanted;
  std::size_t required = 0;  // the first columns wanted must be there
  std::function<void(CsvRow&&)> onRow;
  std::vector<Refusal> refusals;
  std::vector<int> slotOfColumn;  // for each header column: its slot among the wanted, or -1
  std::size_t headerFields = 0;
  bool headerSeen = false;
  bool failed = false;
  int miscounted = 0;    // rows whose field count is not the header's
  int line = 1;          // where the record being read starts
  int breaksInside = 0;  // line breaks within the quoted fields of the record
  std::size_t fields = 0;
  CsvRow row;
  std::vector<std::string> header;
};

// With 13 miscounted rows, 10 get a refusal of their own and finish adds one for the other 3.
constexpr int kMiscountsNamed = 10;

void refuse(Gathering& g, int line, std::string reason) {
  g.refusals.push_back({g.file, line, std::move(reason)});
}

void takeField(void* data, std::size_t length, void* gathering) {
  auto& g = *static_cast<Gathering*>(gathering);
  const std::string_view field(static_cast<const char*>(data), data ? length : 0);
  g.breaksInside += static_cast<int>(std::count(field.begin(), field.end(), '\n'));
  if (!g.headerSeen) {
    g.header.emplace_back(field);
  } else if (g.fields < g.slotOfColumn.size() && g.slotOfColumn[g.fields] >= 0) {
    g.row.fields[static_cast<std::size_t>(g.slotOfColumn[g.fields])] = field;
  }
  ++g.fields;
}

void readHeader(Gathering& g, int line) {
  g.headerSeen = true;
  g.headerFields = g.header.size();
  const std::vector<std::string_view>& wanted = g.wanted;
  g.slotOfColumn.assign(g.header.size(), -1);
  for (std::size_t slot = 0; slot < wanted.size(); ++slot) {
    // If a name stands twice in the header, the first column is taken and the later one keeps -1.
    // An absent optional column gets no slot, so its field stays the empty string every new row
    // starts with.
    const auto at = std::find(g.header.begin(), g.header.end(), wanted[slot]);
    if (at != g.header.end()) {
      g.slotOfColumn[static_cast<std::size_t>(at - g.header.begin())] = static_cast<int>(slot);
    } else if (slot < g.required) {
      refuse(g, line, "the header has no column " + std::string(wanted[slot]));
      // From here on endRecord drops each record, so no row reaches onRow without its required
      // columns.
      g.failed = true;
    }
  }
}

void endRecord(int terminator, void* end) {
  Gathering& g = *static_cast<Gathering*>(end);
  const int line = g.line;
  g.line += g.breaksInside + (terminator == '\n' ? 1 : 0);
  g.breaksInside = 0;
  const std::size_t fields = g.fields;
  g.fields = 0;
  if (fields == 0 || g.failed) return;  // an empty line, or nothing more to read
  if (!g.headerSeen) {
    readHeader(g, line);
  } else if (fields != g.headerFields) {
    // The first lines of a damaged file say enough; the others are counted.
    if (++g.miscounted <= kMiscountsNamed)
      refuse(g, line,
             std::to_string(fields) + " fields instead of " + std::to_string(g.headerFields) +
                 (fields > g.headerFields ? " (a comma in a text?)" : ""));
  } else {
    g.row.line = line;
    g.onRow(std::move(g.row));
  }
  // Replaces a row that was moved away, and clears what a miscounted row had already stored, so
  // nothing leaks into the next one.
  g.row = CsvRow{0, std::vector<std::string>(g.wanted.size())};
}

// By default libcsv trims blanks and tabs around unquoted fields; calling no character a space
// keeps the fields as the file spells them.
int noSpace(unsigned char) { return 0; }

const char* const kNotCsv =
    "this is not CSV: a double quote inside a field that is not quoted, text after a closing quote, "
    "or a quote that is not closed";

}  // namespace

// Sets reason only on failure. "é", two bytes in UTF-8, comes out as the single byte 0x82.
std::optional<std::string> cp437Field(std::string_view field, std::string& reason) {
  const std::optional<std::u32string> characters = suite::utf8Characters(field);
  if (!characters) {
    reason = "the line is not UTF-8 text";
    return std::nullopt;
  }
  std::string bytes;
  for (char32_t code : *characters) {
    if (code < 0x20 || code == 0x7F) {
      reason = "a control character (" + suite::codePointName(code) + ") in a field";
      return std::nullopt;
    }
    if (code == '"' || code == ',') {
      reason = code == '"' ? "a double quote in a field" : "a comma in a field";
      return std::nullopt;
    }
    const std::optional<std::uint8_t> byte = suite::cp437FromUnicode(code);
    if (!byte) {
      reason = "the character " + suite::codePointName(code) + " has no code page 437 byte";
      return std::nullopt;
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string refusalText(const Refusal& refusal) {
  if (refusal.file.empty()) return refusal.reason;
  if (refusal.line == 0) return refusal.file + ": " + refusal.reason;
  return refusal.file + ":" + std::to_string(refusal.line) + ": " + refusal.reason;
}

struct CsvReader::Parsing {
  Gathering g;
  csv_parser parser{};
  bool started = false;    // libcsv set up
  bool stopped = false;    // refused: the rest is not read
  bool markKnown = false;  // whether the bytes start with a byte order mark
  std::string opening;     // the first bytes, until that is known
  // Counted from the raw bytes, because a quoting error can lie lines below g.line, the start of
  // its record.
  int linesBefore = 1;     // the line the part being read starts on
};

CsvReader::CsvReader(std::string_view file, const std::vector<std::string_view>& required,
                     const std::vector<std::string_view>& optional, std::function<void(CsvRow&&)> onRow)
    : parsing_(std::make_unique<Parsing>()) {
  Gathering& g = parsing_->g;
  g.file = std::string(file);
  g.wanted = required;
  g.wanted.insert(g.wanted.end(), optional.begin(), optional.end());
  g.row.fields.resize(g.wanted.size());
  g.required = required.size();
  g.onRow = std::move(onRow);
  // CSV_STRICT makes misplaced quotes an error instead of text, and CSV_STRICT_FINI does the same
  // for a quote still open at the end of the file.
  if (csv_init(&parsing_->parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    refuse(g, 0, "cannot be read: no memory for the CSV reader");
    parsing_->stopped = true;
    return;
  }
  parsing_->started = true;
  csv_set_space_func(&parsing_->parser, noSpace);
}

CsvReader::~CsvReader() {
  if (parsing_->started) csv_free(&parsing_->parser);
}

bool CsvReader::feed(std::string_view part) {
  Parsing& p = *parsing_;
  if (p.stopped) return false;
  if (p.markKnown) return parse(part);
  // The byte order mark spreadsheet programs put before UTF-8 text, which
  // would stand before the first quote of a quoted header.
  p.opening.append(part);
  // A first part of one or two bytes cannot settle whether there is a mark, so it is held back;
  // finish parses it if no more comes.
  if (p.opening.size() < 3) return true;
  p.markKnown = true;
  const std::string opening = std::move(p.opening);
  return parse(std::string_view(opening).substr(opening.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0));
}

bool CsvReader::parse(std::string_view bytes) {
  Parsing& p = *parsing_;
  if (bytes.empty()) return true;
  const std::size_t parsed = csv_parse(&p.parser, bytes.data(), bytes.size(), takeField, endRecord, &p.g);
  if (parsed != bytes.size()) {
    if (csv_error(&p.parser) == CSV_EPARSE) {
      const std::string_view read = bytes.substr(0, parsed);
      refuse(p.g, p.linesBefore + static_cast<int>(std::count(read.begin(), read.end(), '\n')), kNotCsv);
    } else {
      refuse(p.g, 0, std::string("cannot be read: ") + csv_strerror(csv_error(&p.parser)));
    }
    p.stopped = true;
    return false;
  }
  p.linesBefore += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  return true;
}

std::vector<Refusal> CsvReader::finish() {
  Parsing& p = *parsing_;
  if (!p.stopped) {
    if (!p.markKnown) {
      p.markKnown = true;
      parse(std::string(std::move(p.opening)));
    }
    // Delivers a last record that has no line end. If a quote is still open, g.line names the line
    // where that record starts.
    if (!p.stopped && csv_fini(&p.parser, takeField, endRecord, &p.g) != 0) refuse(p.g, p.g.line, kNotCsv);
    p.stopped = true;
  }
  if (p.g.miscounted > kMiscountsNamed)
    refuse(p.g, 0,
           "and " + std::to_string(p.g.miscounted - kMiscountsNamed) +
               " more lines with another number of fields than the header");
  // A file of nothing but empty lines, or of a byte order mark alone, ends here too.
  if (!p.g.headerSeen && p.g.refusals.empty()) {
    std::string columns;
    for (std::size_t i = 0; i < p.g.required; ++i)
      columns += (columns.empty() ? "" : ",") + std::string(p.g.wanted[i]);
    refuse(p.g, 0, "the file is empty; it needs a header with the columns " + columns);
  }
  return std::move(p.g.refusals);
}

CsvTable readCsvTable(std::string_view file, std::string_view bytes,
                      const std::vector<std::string_view>& required,
                      const std::vector<std::string_view>& optional) {
  CsvTable table;
  // Rows read before a refusal stay in the table, so a caller has to look at refusals before using
  // them.
  CsvReader reader(file, required, optional, [&](CsvRow&& row) { table.rows.push_back(std::move(row)); });
  reader.feed(bytes);
  table.refusals = reader.finish();
  return table;
}

}  // namespace avlib
