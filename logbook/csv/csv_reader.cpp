#include "logbook/csv/csv_reader.h"

namespace logbook::csv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::string_view bytes, Separator separator)
    : bytes_(bytes), separator_(separator == Separator::tab ? '\t' : ',') {
  if (bytes_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
}

bool CsvReader::readQuoted(std::string& field) {
  ++at_;
  for (;;) {
    const std::size_t quote = bytes_.find('"', at_);
    if (quote == std::string_view::npos) {
      problem_ = "a quoted field that begins on line " + std::to_string(nextLine_) + " does not end";
      return false;
    }
    for (std::size_t k = at_; k < quote; ++k) nextLine_ += bytes_[k] == '\n' ? 1 : 0;
    field.append(bytes_.substr(at_, quote - at_));
    at_ = quote + 1;
    if (at_ < bytes_.size() && bytes_[at_] == '"') {
      field += '"';
      ++at_;
      continue;
    }
    return true;
  }
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  if (problem_ || at_ >= bytes_.size()) return false;
  rowLine_ = nextLine_;
  const bool quoting = separator_ == ',';
  fields.emplace_back();
  for (;;) {
    std::string& field = fields.back();
    if (quoting && at_ < bytes_.size() && bytes_[at_] == '"' && field.empty()) {
      if (!readQuoted(field)) return false;
    }
    const std::size_t end = bytes_.find_first_of(quoting ? ",\n" : "\t\n", at_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    field.append(bytes_.substr(at_, stop - at_));
    at_ = stop;
    if (at_ < bytes_.size() && bytes_[at_] == separator_) {
      ++at_;
      fields.emplace_back();
      continue;
    }
    if (at_ < bytes_.size()) {
      ++at_;
      ++nextLine_;
    }
    if (!field.empty() && field.back() == '\r') field.pop_back();
    return true;
  }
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
