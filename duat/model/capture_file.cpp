/*
 * Builds the header that opens a capture and cuts a capture into lines for printing.
 */
#include "duat/model/capture_file.h"

#include <cstdio>

namespace duat {

std::string captureHeader(const suite::CalendarTime& now) {
  char stamp[64];
  // The remainders limit the digits of each part, so the stamp keeps its 23 characters for
  // ordinary dates.
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d     %02d:%02d:%02d", now.month % 100, now.day % 100,
                now.year % 10000, now.hour % 100, now.minute % 100, now.second % 100);
  return "Aviscribe DUAT Weather Briefing\r\n" + std::string(stamp) + "\r\n" + std::string(79, '-') +
         "\r\n \r\n";
}

std::string_view takeReportLine(std::string_view& rest) {
  const std::size_t end = rest.find('\r');
  const std::string_view line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
    return line;
  }
  rest.remove_prefix(end + 1);
  // "a\r\nb" gives "a" and leaves "b"; a line feed elsewhere stays in the text.
  if (!rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
  return line;
}

}  // namespace duat
