/*
 * Lets the pilot correct one of the twelve items of the upper screen and returns the screen to
 * show next. The number typed picks an entry of one table, and that entry decides whether a text,
 * a date, or a date with figures is asked for. New values go straight into context.logbook and
 * each store sets profileChanged; no file is written here. A cancelled or refused step returns
 * before its store, so an item is changed whole or not at all.
 */
#include "logbook/screens/change_top_data.h"

#include <array>
#include <string_view>

#include "logbook/model/currency_entries.h"
#include "logbook/screens/date_entry.h"
#include "suite/ui/bars.h"
#include "suite/ui/field_input.h"

namespace logbook {
namespace {

// Items 1 to 10 are the ten texts of pilotProfile; 11 and 12 add currency entries instead.
constexpr int kTopDataItems = 12;
constexpr int kPromptRow = 20;
constexpr int kPromptColumn = 10;
constexpr int kDateRow = 21;

// How the new value of one item of the upper screen is asked for.
struct TopDataItem {
  enum class Entry { text, date, nightLandings, ifrOperation } entry;
  std::string_view prompt;
  int column;  // of the text field on the prompt row, or of the date template below it
};

// The order matters: item n is entry n - 1, and for items 1 to 10 the same index is the place in
// pilotProfile, so moving an entry changes what is stored where. The columns follow from the
// prompts, which start at column 10: "Correct name:" has 13 characters, so its field is at 10 + 13
// + 1 = 24, while a date template sits right under the MM-DD-YY of its prompt. A reworded prompt
// needs its column worked out again.
constexpr std::array<TopDataItem, kTopDataItems> kTopDataItemList = {{
    {TopDataItem::Entry::text, "Correct name:", 24},
    {TopDataItem::Entry::text, "Correct street:", 26},
    {TopDataItem::Entry::text, "Correct City State Zip:", 34},
    {TopDataItem::Entry::text, "Correct telephone:", 29},
    {TopDataItem::Entry::date, "Correct biennial date - enter in form MM-DD-YY", 48},
    {TopDataItem::Entry::date, "Correct medical date - enter in form MM-DD-YY", 47},
    {TopDataItem::Entry::text, "Correct medical class:", 33},
    {TopDataItem::Entry::text, "Correct license type:", 32},
    {TopDataItem::Entry::date, "Correct license date - enter in form MM-DD-YY", 47},
    {TopDataItem::Entry::date, "Correct expiration date - enter in form MM-DD-YY", 50},
    {TopDataItem::Entry::nightLandings, "Night landing date - enter in form MM-DD-YY", 45},
    {TopDataItem::Entry::ifrOperation, "IFR operation date - enter in form MM-DD-YY", 45},
}};

// A cancelled count, or one above kMaxNightLandings, drops the confirmed date with it and shows no
// message.
Screen addNightLandingEntry(LogbookContext& context, const std::string& date) {
  context.platform.console.writeAt(22, kPromptColumn, "Number of night landings:");
  const suite::FieldResult count =
      suite::inputField(context.platform, 22, 36, suite::InputMode::wholeNumberInput);
  if (!count.fieldCancelled && count.fieldValue <= kMaxNightLandings) {
    addCurrencyEntry(context.logbook, CurrencyList::nightLandings, date, count.fieldValue);
    context.profileChanged = true;
  }
  return Screen::logbookRecompute;
}

Screen addIfrEntry(LogbookContext& context, const std::string& date) {
  context.platform.console.writeAt(22, kPromptColumn, "Number of IFR approaches:");
  const suite::FieldResult approaches =
      suite::inputField(context.platform, 22, 36, suite::InputMode::wholeNumberInput);
  // Leaving here skips the hours question as well, so approaches are not stored without their
  // hours.
  if (approaches.fieldCancelled || approaches.fieldValue > kMaxApproaches) return Screen::logbookRecompute;
  context.platform.console.writeAt(23, kPromptColumn, "Number of IFR hours:");
  const suite::FieldResult hours =
      suite::inputField(context.platform, 23, 31, suite::InputMode::decimalInput);
  // Negative hours are dropped too: packed with the approaches they would
  // read back as a different count and hundreds of hours.
  if (hours.fieldCancelled || hours.fieldValue > kMaxIfrHours || hours.fieldValue < 0.0F) {
    return Screen::logbookRecompute;
  }
  // One float holds both figures as approaches x 1000 + hours: 3 approaches with 1.5 hours are
  // kept as 3001.5.
  addCurrencyEntry(context.logbook, CurrencyList::ifrOperations, date,
                   packIfrEntry(approaches.fieldValue, hours.fieldValue));
  context.profileChanged = true;
  return Screen::logbookRecompute;
}

// The item indexes the table unchecked, so it must be 1 to 12; changeTopData tests that before the
// call.
Screen changeTopDataItem(LogbookContext& context, int item) {
  suite::Console& console = context.platform.console;
  const TopDataItem& entry = kTopDataItemList[static_cast<std::size_t>(item - 1)];
  // The question just answered is longer than some prompts, so its tail would stay on the row
  // without this.
  console.blankAt(kPromptRow, kPromptColumn, 60);
  console.writeAt(kPromptRow, kPromptColumn, entry.prompt);

  if (entry.entry == TopDataItem::Entry::text) {
    const suite::FieldResult typed =
        suite::inputField(context.platform, kPromptRow, entry.column, suite::InputMode::listTextInput);
    if (typed.fieldCancelled) return Screen::logbookRecompute;
    context.logbook.pilotProfile[static_cast<std::size_t>(item - 1)] = typed.fieldText;
    context.profileChanged = true;
    return Screen::logbookRecompute;
  }

  const std::optional<std::string> date = enterDate(context.platform, kDateRow, entry.column);
  if (!date) return Screen::logbookRecompute;
  if (entry.entry == TopDataItem::Entry::date) {
    context.logbook.pilotProfile[static_cast<std::size_t>(item - 1)] = *date;
    context.profileChanged = true;
    return Screen::logbookRecompute;
  }
  // The prompt line keeps its first words and shows the date after them.
  console.writeAt(kPromptRow, 31, *date + std::string(16, ' '));
  // Both currency prompts have 21 characters up to the date, hence column 31 above; the 8 of the
  // date and 16 blanks cover the 22 of "enter in form MM-DD-YY".
  console.blankAt(kDateRow, 20, 50);
  return entry.entry == TopDataItem::Entry::nightLandings ? addNightLandingEntry(context, *date)
                                                          : addIfrEntry(context, *date);
}

}  // namespace

Screen changeTopData(LogbookContext& context) {
  suite::Platform& platform = context.platform;
  for (;;) {
    suite::useNormalColors(platform);
    // Done again on each pass, so that a refused answer is wiped before the question returns. Row
    // 25 held the key bar of the hours grid, whose commands do not work here.
    platform.console.blankRows(17, 22, 1, suite::Console::kColumns);
    platform.console.blankAt(25, 1, suite::Console::kColumns);
    platform.console.writeAt(kPromptRow, kPromptColumn, "Change data in which field (1-12):");
    const suite::FieldResult answer =
        suite::inputField(context.platform, kPromptRow, 45, suite::InputMode::wholeNumberInput);
    if (answer.fieldCancelled) return Screen::logbookRecompute;
    // 0 goes back without the recompute that a cancelled field asks for.
    if (answer.fieldValue == 0.0F) return Screen::logbook;
    // Both bounds are needed: a negative number must reach the beep, not the table index.
    if (answer.fieldValue >= 1.0F && answer.fieldValue <= kTopDataItems) {
      return changeTopDataItem(context, static_cast<int>(answer.fieldValue));
    }
    suite::beep(platform);
  }
}

}  // namespace logbook
