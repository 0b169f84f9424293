/*
 * Reads a date from the keyboard into a fixed MM-DD-YY template. Keys are first reduced to four
 * kinds, then a loop over the six digit places accepts or refuses them, and a question confirms
 * the finished text. The date string and the screen are changed together at the same offsets, so
 * what the pilot confirms is what is returned. Every restart begins from a fresh template.
 */
#include "logbook/screens/date_entry.h"

#include <array>

#include "logbook/model/dates.h"
#include "suite/ui/bars.h"
#include "suite/ui/dialogs.h"
#include "suite/ui/key_wait.h"

namespace logbook {
namespace {

constexpr std::string_view kDateTemplate = "  -  -  ";
constexpr std::string_view kConfirmQuestion = "Is your entry correct (Y/N)";
// The question has 27 characters and its "?" one more, so 30 columns clear both.
constexpr int kConfirmWidth = 30;

// One key of a date entry as the digit places read it.
struct DateKey {
  enum class Kind { digit, backspace, cancel, other } kind = Kind::other;
  int digit = 0;  // for a digit key, 0 to 9
};

// The next key of a date entry; "-" is passed over, and Esc blanks the field.
DateKey readDateKey(suite::Platform& platform, int dateRow, int dateColumn) {
  // Skipping "-" without a beep lets 05-12-98 be typed with its separators or as 051298.
  for (;;) {
    const suite::Key key = suite::waitKey(platform);
    if (key.isChar('-')) continue;
    if (key == suite::keys::kEsc) {
      platform.console.blankAt(dateRow, dateColumn, static_cast<int>(kDateTemplate.size()));
      return {DateKey::Kind::cancel};
    }
    if (key == suite::keys::kBackspace) return {DateKey::Kind::backspace};
    if (key.isDigit()) return {DateKey::Kind::digit, key.code() - '0'};
    return {DateKey::Kind::other};
  }
}

// startOver and cancelled both come from Esc; only cancelled ends enterDate without a date.
enum class DigitsEnd { complete, startOver, cancelled };

// Fills the six digit places of date at the position; typed keeps their values.
DigitsEnd enterDigits(suite::Platform& platform, int dateRow, int dateColumn, std::string& date) {
  suite::Console& console = platform.console;
  // The values typed so far, by digit place, go to acceptableDateDigit, as whether a digit fits
  // can depend on the one before it.
  std::array<int, kDateDigits> typed{};
  int position = 0;
  while (position < kDateDigits) {
    // position counts digits only; the offset turns it into a place in the text and so steps over
    // the separators in both directions.
    const int offset = kDateDigitOffsets[static_cast<std::size_t>(position)];
    suite::useWarningColors(platform);
    console.writeAt(dateRow, dateColumn + offset, "?");
    suite::useNormalColors(platform);
    // Refused keys stay in this inner loop; leaving it makes the outer loop draw the "?" at the
    // new place.
    for (;;) {
      const DateKey key = readDateKey(platform, dateRow, dateColumn);
      if (key.kind == DateKey::Kind::cancel)
        return position == 0 ? DigitsEnd::cancelled : DigitsEnd::startOver;
      // This erases the "?" of the current place. The digit stepped back to stays in date, but
      // must be typed again before position can reach the end. At the first place Backspace falls
      // through to the beep.
      if (key.kind == DateKey::Kind::backspace && position > 0) {
        console.writeAt(dateRow, dateColumn + offset, " ");
        --position;
        break;
      }
      if (key.kind != DateKey::Kind::digit || !acceptableDateDigit(position, key.digit, typed)) {
        suite::beep(platform);
        continue;
      }
      typed[static_cast<std::size_t>(position)] = key.digit;
      date[static_cast<std::size_t>(offset)] = static_cast<char>('0' + key.digit);
      console.writeAt(dateRow, dateColumn + offset, date.substr(static_cast<std::size_t>(offset), 1));
      ++position;
      break;
    }
  }
  return DigitsEnd::complete;
}

// Asks whether the date is right; the question is blanked after the answer.
bool confirmDate(suite::Platform& platform, int dateRow, int dateColumn) {
  suite::Console& console = platform.console;
  // The question starts 20 columns left of the date, so dateColumn must be above 20.
  console.writeAt(dateRow + 2, dateColumn - 20, kConfirmQuestion);
  suite::useWarningColors(platform);
  console.write("?");
  suite::useNormalColors(platform);
  const bool yes = suite::askYesNo(platform);
  console.blankAt(dateRow + 2, dateColumn - 20, kConfirmWidth);
  return yes;
}

}  // namespace

// N at the question and Esc after the first digit both come back to the top of the loop, where the
// new template discards all digits typed.
std::optional<std::string> enterDate(suite::Platform& platform, int dateRow, int dateColumn) {
  for (;;) {
    std::string date(kDateTemplate);
    suite::useNormalColors(platform);
    platform.console.writeAt(dateRow, dateColumn, date);
    const DigitsEnd digits = enterDigits(platform, dateRow, dateColumn, date);
    if (digits == DigitsEnd::cancelled) return std::nullopt;
    if (digits == DigitsEnd::complete && confirmDate(platform, dateRow, dateColumn)) return date;
  }
}

}  // namespace logbook
