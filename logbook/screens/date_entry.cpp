#include <array>
#include <string>

#include "logbook/logbook.h"
#include "logbook/model/dates.h"
#include "suite/bars.h"

namespace logbook {
namespace {

constexpr std::string_view kDateTemplate = "  -  -  ";
constexpr std::string_view kConfirmQuestion = "Is your entry correct (Y/N)";
constexpr int kConfirmWidth = 30;
constexpr int kBackspaceValue = '\b' - '0';
constexpr int kExtendedValue = -'0';

}  // namespace

int Logbook::readDateKey(int dateRow, int dateColumn) {
  for (;;) {
    const suite::Key key = readKey();
    if (key.isExtended()) return kExtendedValue;
    if (key.isChar('-')) continue;
    if (key == suite::keys::kEsc) {
      platform_.console.blankAt(dateRow, dateColumn, static_cast<int>(kDateTemplate.size()));
      dateCancelled_ = true;
    }
    return key.code() - '0';
  }
}

// The six digits go into the template one by one, each refused when it
// cannot make a valid month or day; Backspace steps back over a separator;
// Esc cancels at the first digit and starts over at any later one.
std::optional<std::string> Logbook::enterDate(int dateRow, int dateColumn) {
  suite::Console& console = platform_.console;
  for (;;) {
    std::string date(kDateTemplate);
    std::array<int, kDateDigits> typed{};
    suite::useNormalColors(platform_);
    console.writeAt(dateRow, dateColumn, date);
    int position = 0;
    bool startOver = false;
    while (position < kDateDigits && !startOver) {
      const int offset = kDateDigitOffsets[static_cast<std::size_t>(position)];
      suite::useWarningColors(platform_);
      console.writeAt(dateRow, dateColumn + offset, "?");
      suite::useNormalColors(platform_);
      for (;;) {
        const int digit = readDateKey(dateRow, dateColumn);
        if (dateCancelled_) {
          if (position == 0) return std::nullopt;
          dateCancelled_ = false;
          startOver = true;
          break;
        }
        if (digit == kBackspaceValue && position > 0) {
          console.writeAt(dateRow, dateColumn + offset, " ");
          --position;
          break;
        }
        if (!acceptableDateDigit(position, digit, typed)) {
          suite::beep(platform_);
          continue;
        }
        typed[static_cast<std::size_t>(position)] = digit;
        date[static_cast<std::size_t>(offset)] = static_cast<char>('0' + digit);
        console.writeAt(dateRow, dateColumn + offset, date.substr(static_cast<std::size_t>(offset), 1));
        ++position;
        break;
      }
    }
    if (startOver) continue;
    console.writeAt(dateRow + 2, dateColumn - 20, kConfirmQuestion);
    suite::useWarningColors(platform_);
    console.write("?");
    suite::useNormalColors(platform_);
    for (;;) {
      const suite::Key key = readKey();
      if (key.isLetter('Y') || key.isLetter('N')) {
        console.blankAt(dateRow + 2, dateColumn - 20, kConfirmWidth);
        if (key.isLetter('Y')) return date;
        break;
      }
      suite::beep(platform_);
    }
  }
}

}  // namespace logbook
