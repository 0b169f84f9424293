/*
 * Cuts a byte view into items without copying, so the views returned are valid only as long as the
 * bytes.
 */
#include "logbook/model/items.h"

namespace logbook {

void ItemReader::skipSeparators() {
  while (at_ < bytes_.size() && (bytes_[at_] == ' ' || bytes_[at_] == '\r' || bytes_[at_] == '\n')) ++at_;
}

std::optional<std::string_view> ItemReader::next() {
  skipSeparators();
  if (at_ >= bytes_.size()) return std::nullopt;
  const std::size_t start = at_;
  const char* stops = end_ == End::commaOnly ? "," : ",\r\n";
  const std::size_t stop = bytes_.find_first_of(stops, start);
  if (stop == std::string_view::npos) {
    at_ = bytes_.size();
    lastEnding_ = Ending::endOfBytes;
    return bytes_.substr(start);
  }
  // Steps over one terminator only. After a CR the LF is skipped as a separator by the next call,
  // so CRLF makes no empty item, whereas ",," does.
  at_ = stop + 1;
  lastEnding_ = bytes_[stop] == ',' ? Ending::comma : Ending::lineBreak;
  return bytes_.substr(start, stop - start);
}

bool ItemReader::atEnd() {
  skipSeparators();
  return at_ >= bytes_.size();
}

}  // namespace logbook
