#include "logbook/model/items.h"

namespace logbook {

std::optional<std::string_view> ItemReader::next() {
  while (at_ < bytes_.size() && (bytes_[at_] == ' ' || bytes_[at_] == '\r' || bytes_[at_] == '\n')) ++at_;
  if (at_ >= bytes_.size()) return std::nullopt;
  const std::size_t start = at_;
  const char* stops = end_ == End::commaOnly ? "," : ",\r\n";
  const std::size_t stop = bytes_.find_first_of(stops, start);
  if (stop == std::string_view::npos) {
    at_ = bytes_.size();
    return bytes_.substr(start);
  }
  at_ = stop + 1;
  return bytes_.substr(start, stop - start);
}

}  // namespace logbook
