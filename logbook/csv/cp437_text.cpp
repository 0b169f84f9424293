/*
 * Converts text from a CSV into the code page 437 bytes of the log and cleans remarks to the form
 * a typed one has.
 */
#include "logbook/csv/cp437_text.h"

#include <algorithm>

#include "suite/text/cp437_transliteration.h"

namespace logbook::csv {
namespace {

constexpr std::size_t kRemarksLength = 40;

}  // namespace

std::optional<std::string> cp437FromUtf8(std::string_view utf8) {
  const std::optional<std::u32string> characters = suite::utf8Characters(utf8);
  if (!characters) return std::nullopt;
  return suite::transliteratedToCp437(*characters, false).bytes;
}

LoggedRemarks loggedRemarks(std::string_view cp437) {
  LoggedRemarks remarks;
  remarks.text.reserve(std::min(cp437.size(), kRemarksLength));
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    remarks.text += (c == ',' || c == '"' || byte < 0x20) ? ' ' : c;
  }
  // The log's reader skips the blanks an item begins with.
  remarks.text.erase(0, std::min(remarks.text.find_first_not_of(' '), remarks.text.size()));
  // The length is checked after the leading blanks are gone, so two blanks and 40 characters fit
  // whole and cut stays false.
  if (remarks.text.size() > kRemarksLength) {
    remarks.text.resize(kRemarksLength);
    remarks.cut = true;
  }
  return remarks;
}

}  // namespace logbook::csv
