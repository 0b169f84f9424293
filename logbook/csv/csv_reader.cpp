#include "logbook/csv/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <deque>
#include <utility>

namespace logbook::csv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kPiece = 1 << 16;

int noSpace(unsigned char /*c*/) { return 0; }

// The line breaks in text: CR LF, a lone LF and a lone CR each one.
int lineBreaks(std::string_view text) {
  int breaks = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))) ++breaks;
  }
  return breaks;
}

}  // namespace

// What libcsv's callbacks gather: the rows of the piece last parsed, each
// with the line it begins on.
struct CsvReader::Parser {
  csv_parser parser{};
  bool ready = false;
  std::deque<std::pair<int, std::vector<std::string>>> rows;
  std::vector<std::string> row;
  int line = 1;          // where the row being read begins
  int breaksInside = 0;  // line breaks within its quoted fields
  bool afterCr = false;  // the last row ended at a CR: an LF next ends the same line

  static void takeField(void* data, std::size_t length, void* self) {
    auto& p = *static_cast<Parser*>(self);
    const std::string_view field(static_cast<const char*>(data), data != nullptr ? length : 0);
    p.breaksInside += lineBreaks(field);
    p.row.emplace_back(field);
  }
  static void endRow(int terminator, void* self) {
    auto& p = *static_cast<Parser*>(self);
    const int line = p.line;
    const bool lfOfCrLf = terminator == '\n' && p.afterCr && p.row.empty() && p.breaksInside == 0;
    p.line += p.breaksInside + ((terminator == '\n' || terminator == '\r') && !lfOfCrLf ? 1 : 0);
    p.afterCr = terminator == '\r';
    p.breaksInside = 0;
    if (!p.row.empty()) p.rows.emplace_back(line, std::move(p.row));
    p.row.clear();
  }
};

CsvReader::CsvReader(std::string_view bytes, Separator separator)
    : bytes_(bytes), parser_(std::make_unique<Parser>()) {
  if (bytes_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
  if (csv_init(&parser_->parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    problem_ = "no memory for the CSV reader";
    problemLine_ = 1;
    return;
  }
  parser_->ready = true;
  csv_set_space_func(&parser_->parser, noSpace);
  if (separator == Separator::tab) {
    csv_set_delim(&parser_->parser, '\t');
    csv_set_quote(&parser_->parser, '\0');  // a tab-separated file quotes nothing
  }
}

CsvReader::~CsvReader() {
  if (parser_->ready) csv_free(&parser_->parser);
}

// Parses the next piece of the bytes (or, after the last, ends the parse).
void CsvReader::parseMore() {
  csv_parser& parser = parser_->parser;
  if (at_ >= bytes_.size()) {
    if (csv_fini(&parser, Parser::takeField, Parser::endRow, parser_.get()) != 0) {
      problem_ = "a quoted field that begins on line " + std::to_string(parser_->line) + " does not end";
      problemLine_ = parser_->line;
    }
    finished_ = true;
    return;
  }
  const std::string_view piece = bytes_.substr(at_, kPiece);
  const std::size_t parsed =
      csv_parse(&parser, piece.data(), piece.size(), Parser::takeField, Parser::endRow, parser_.get());
  if (parsed != piece.size()) {
    const std::string_view read = bytes_.substr(0, at_ + parsed);
    problemLine_ = 1 + lineBreaks(read);
    problem_ =
        "this is not CSV: a double quote inside a field that is not quoted, or text after a closing quote";
    finished_ = true;
    return;
  }
  at_ += piece.size();
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  while (parser_->rows.empty()) {
    if (problem_ || finished_) return false;
    parseMore();
  }
  rowLine_ = parser_->rows.front().first;
  fields = std::move(parser_->rows.front().second);
  parser_->rows.pop_front();
  return true;
}

CsvReader::Separator separatorOf(std::string_view bytes) {
  const std::string_view first = bytes.substr(0, bytes.find('\n'));
  const std::size_t tab = first.find('\t');
  const std::size_t comma = first.find(',');
  return tab != std::string_view::npos && (comma == std::string_view::npos || tab < comma)
             ? CsvReader::Separator::tab
             : CsvReader::Separator::comma;
}

}  // namespace logbook::csv
