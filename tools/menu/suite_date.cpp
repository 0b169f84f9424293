/*
 * Reads the fixed-date setting into a calendar day. The form is checked first, then each digit by
 * the logbook's own date entry rule, so the two agree on what a date is. The result is empty for
 * no setting, a day, or a problem text, on which the menu program ends with status 1.
 */
#include "tools/menu/suite_date.h"

#include <array>

#include "logbook/model/dates.h"

namespace menu {
namespace {

constexpr std::size_t kDateLength = 8;

// The six digits of MM-DD-YY, when the text is that form and the logbook's
// date entry takes each digit.
std::optional<std::array<int, logbook::kDateDigits>> dateDigits(std::string_view text) {
  if (text.size() != kDateLength || text[2] != '-' || text[5] != '-') return std::nullopt;
  std::array<int, logbook::kDateDigits> digits{};
  for (int place = 0; place < logbook::kDateDigits; ++place) {
    const char digit =
        text[static_cast<std::size_t>(logbook::kDateDigitOffsets[static_cast<std::size_t>(place)])];
    // The rule is given the digits stored so far, so places must be checked in order, each stored
    // before the next.
    if (digit < '0' || digit > '9' || !logbook::acceptableDateDigit(place, digit - '0', digits))
      return std::nullopt;
    digits[static_cast<std::size_t>(place)] = digit - '0';
  }
  return digits;
}

}  // namespace

FixedDate fixedSuiteDate(const char* setting) {
  if (setting == nullptr || *setting == 0) return {};
  const std::optional<std::array<int, logbook::kDateDigits>> digits = dateDigits(setting);
  if (!digits) {
    return {std::nullopt, std::string(kFixedDateSetting) + "=" + setting +
                              " is not a date MM-DD-YY (unset it to keep today's date)"};
  }
  // Joins two neighbouring digits: 03-07-25 gives 3 from place 0, 7 from place 2 and 25 from place
  // 4.
  const auto number = [&](std::size_t first) { return 10 * (*digits)[first] + (*digits)[first + 1]; };
  suite::CalendarTime day;
  day.month = number(0);
  day.day = number(2);
  day.year = static_cast<int>(logbook::CenturyWindow::around(setting).fullYear(number(4)));
  return {day, {}};
}

}  // namespace menu
