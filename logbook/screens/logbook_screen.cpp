#include "logbook/screens/logbook_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "logbook/screens/hours_grid.h"
#include "suite/text/formats.h"
#include "suite/text/number_text.h"
#include "suite/ui/bars.h"

namespace logbook {
namespace {

// Each label is 24 characters long, so a value written at column 25 follows it directly. The order
// must match the field indexes of pilotProfile.
constexpr std::array<std::string_view, 10> kProfileLabels = {
    "1.  Pilot name........: ", "2.  Street............: ", "3.  City State Zip....: ",
    "4.  Telephone.........: ", "5.  Biennial date.....: ", "6.  Medical date......: ",
    "7.  Class.............: ", "8.  License type......: ", "9.  License date......: ",
    "10. Expiration date...: "};
// Field 0 stands on this row and field 9 on row 13, above the rule on row 18.
constexpr int kProfileRow = 4;

// Writes text at the position, in the warning colours when warn is set.
void writeMarked(suite::Platform& platform, int row, int column, std::string_view text, bool warn) {
  // The normal colours are set again after the text in both cases, so a warning cannot spread to
  // later writes.
  if (warn) suite::useWarningColors(platform);
  platform.console.writeAt(row, column, text);
  suite::useNormalColors(platform);
}

void showProfile(suite::Platform& platform, const LogbookProfile& logbook, const CurrencyFigures& currency) {
  for (int field = 0; field < 10; ++field) {
    const int row = kProfileRow + field;
    platform.console.writeAt(row, 1, kProfileLabels[static_cast<std::size_t>(field)]);
    // Only these three dates can be marked, each by its own flag; the other seven fields are
    // written in the normal colours.
    const bool warn = (field == kBiennialDate && currency.biennialDue) ||
                      (field == kMedicalDate && currency.medicalDue) ||
                      (field == kExpirationDate && currency.licenseExpired);
    writeMarked(platform, row, 25, suite::textField(logbook.pilotProfile[static_cast<std::size_t>(field)]),
                warn);
  }
}

// A currency date as its eight-place field holds it: a longer text read from a
// foreign file is cut, so that it never runs into the figures beside it.
std::string_view currencyDateField(const LogbookProfile& logbook, std::size_t slot) {
  // A shorter text comes back whole. The view points into the profile's own text, so it must be
  // used before that text changes. Eight places from column 59 end at column 66, clear of the
  // figures at 69.
  return std::string_view(logbook.currencyDates[slot]).substr(0, 8);
}

void showNightLandings(suite::Platform& platform, const LogbookProfile& logbook,
                       const CurrencyFigures& currency) {
  suite::Console& console = platform.console;
  console.writeAt(4, 55, "11. NIGHT LANDINGS");
  // Slots 0 to 2 of the currency dates and values belong to the night landings; slots 3 to 5
  // belong to the IFR entries below.
  for (int slot = 0; slot < 3; ++slot) {
    console.writeAt(5 + slot, 59, currencyDateField(logbook, static_cast<std::size_t>(slot)));
    console.writeAt(5 + slot, 69,
                    suite::formatShortHours(logbook.currencyValues[static_cast<std::size_t>(slot)]));
  }
  // The warning stops as soon as the total reaches kNightLandingsNeeded exactly.
  writeMarked(platform, 8, 56, "90 DAY TOTAL:" + suite::formatShortHours(currency.nightLandings90),
              currency.nightLandings90 < kNightLandingsNeeded);
}

void showIfrOperations(suite::Platform& platform, const LogbookProfile& logbook,
                       const CurrencyFigures& currency) {
  suite::Console& console = platform.console;
  console.writeAt(10, 55, "12. IFR       APR  HOURS");
  for (int entry = 0; entry < 3; ++entry) {
    // Entries 0 to 2 read slots 3 to 5 of the profile, while ifrEntryHours is counted from 0, so
    // the two indexes must not be mixed up.
    const std::size_t slot = static_cast<std::size_t>(3 + entry);
    console.writeAt(11 + entry, 59, currencyDateField(logbook, slot));
    // The approaches are taken out of the stored value here, but the hours beside them were
    // already worked out in the currency figures.
    console.writeAt(11 + entry, 69, suite::numberForm(ifrApproaches(logbook.currencyValues[slot])));
    console.writeAt(11 + entry, 74,
                    suite::formatShortHours(currency.ifrEntryHours[static_cast<std::size_t>(entry)]));
  }
  // One flag marks all three parts of the total row, so approaches and hours change colour
  // together even if only one of them falls short.
  const bool warn = !currency.ifrCurrent;
  writeMarked(platform, 14, 56, "6 MO. TOTAL:", warn);
  writeMarked(platform, 14, 69, suite::numberForm(currency.approaches6Months), warn);
  writeMarked(platform, 14, 74, suite::formatShortHours(currency.ifrHours6Months), warn);
}

void showHoursBlock(suite::Platform& platform, const LogbookProfile& logbook) {
  suite::Console& console = platform.console;
  console.writeAt(17, 25, "PILOT HOURS - ENTER FLIGHT HOURS");
  // The full-width rules go first, because the column marks below overwrite them where they cross;
  // drawn later, the rules would wipe out those marks.
  console.writeAt(18, 1, std::string(suite::Console::kColumns, '\xC4'));
  console.writeAt(22, 1, std::string(suite::Console::kColumns, '\xC4'));
  console.writeAt(19, 6, "SEL     MEL   OTHER");
  console.writeAt(19, 30, "DAY   NIGHT");
  console.writeAt(19, 46, "VFR     IFR");
  console.writeAt(19, 62, "PIC    DUAL");
  console.writeAt(19, 76, "TOTAL");
  for (int column : {25, 41, 57, 73}) {
    console.writeAt(18, column, "\xC2");
    for (int row = 19; row <= 21; ++row) console.writeAt(row, column, "\xB3");
    console.writeAt(22, column, "\xC1");
  }
  for (int k = 0; k < kHourColumns; ++k) {
    // Totals are counted from 0 and grid fields from 1, so total 0 takes the column of field 1 and
    // stands in line with the figure typed under it.
    console.writeAt(20, gridColumnOf(k + 1),
                    suite::formatHours(logbook.hourTotals[static_cast<std::size_t>(k)]));
  }
}

}  // namespace

void computeCurrency(LogbookContext& context) {
  context.currency = currencyFigures(context.logbook, context.century, context.todayNumber);
}

Screen showLogbookScreen(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  suite::useNormalColors(platform);
  platform.console.clear();
  suite::showBar(platform, 1, "P I L O T   L O G B O O K");
  showProfile(platform, context.logbook, context.currency);
  showNightLandings(platform, context.logbook, context.currency);
  showIfrOperations(platform, context.logbook, context.currency);
  showHoursBlock(platform, context.logbook);
  suite::showBar(platform, 25, kGridBarNoLog);
  // The figures come from the context, so a flight not yet logged appears again whenever this
  // screen is redrawn.
  for (int field = kFirstGridField; field <= kLastGridField; ++field) {
    platform.console.writeAt(
        kGridRow, gridColumnOf(field),
        suite::formatHours(context.currentFlight.figures[static_cast<std::size_t>(field - 1)]));
  }
  return runHoursGrid(context);
}

}  // namespace logbook
