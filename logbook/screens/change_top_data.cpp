#include <array>
#include <string_view>

#include "logbook/logbook.h"
#include "logbook/model/currency_entries.h"
#include "suite/bars.h"

namespace logbook {
namespace {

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

}  // namespace

Screen Logbook::changeTopData() {
  suite::Console& console = platform_.console;
  for (;;) {
    suite::useNormalColors(platform_);
    console.blankRows(17, 22, 1, suite::Console::kColumns);
    console.blankAt(25, 1, suite::Console::kColumns);
    console.writeAt(kPromptRow, kPromptColumn, "Change data in which field (1-12):");
    const FieldResult answer = inputField(kPromptRow, 45, InputMode::wholeNumberInput);
    if (answer.fieldCancelled) return Screen::logbookRecompute;
    if (answer.fieldValue == 0.0F) return Screen::logbook;
    if (answer.fieldValue >= 1.0F && answer.fieldValue <= kTopDataItems) {
      return changeTopDataItem(static_cast<int>(answer.fieldValue));
    }
    suite::beep(platform_);
  }
}

Screen Logbook::changeTopDataItem(int item) {
  suite::Console& console = platform_.console;
  const TopDataItem& entry = kTopDataItemList[static_cast<std::size_t>(item - 1)];
  console.blankAt(kPromptRow, kPromptColumn, 60);
  console.writeAt(kPromptRow, kPromptColumn, entry.prompt);

  if (entry.entry == TopDataItem::Entry::text) {
    const FieldResult typed = inputField(kPromptRow, entry.column, InputMode::listTextInput);
    if (typed.fieldCancelled) return Screen::logbookRecompute;
    logbook_.pilotProfile[static_cast<std::size_t>(item - 1)] = typed.fieldText;
    profileChanged_ = true;
    return Screen::logbookRecompute;
  }

  const std::optional<std::string> date = enterDate(kDateRow, entry.column);
  if (!date) {
    dateCancelled_ = false;
    return Screen::logbookRecompute;
  }
  if (entry.entry == TopDataItem::Entry::date) {
    logbook_.pilotProfile[static_cast<std::size_t>(item - 1)] = *date;
    profileChanged_ = true;
    return Screen::logbookRecompute;
  }
  // The prompt line keeps its first words and shows the date after them.
  console.writeAt(kPromptRow, 31, *date + std::string(16, ' '));
  console.blankAt(kDateRow, 20, 50);
  return entry.entry == TopDataItem::Entry::nightLandings ? addNightLandingEntry(*date) : addIfrEntry(*date);
}

Screen Logbook::addNightLandingEntry(const std::string& date) {
  platform_.console.writeAt(22, kPromptColumn, "Number of night landings:");
  const FieldResult count = inputField(22, 36, InputMode::wholeNumberInput);
  if (!count.fieldCancelled && count.fieldValue <= kMaxNightLandings) {
    addCurrencyEntry(logbook_, CurrencyList::nightLandings, date, count.fieldValue);
    profileChanged_ = true;
  }
  return Screen::logbookRecompute;
}

Screen Logbook::addIfrEntry(const std::string& date) {
  platform_.console.writeAt(22, kPromptColumn, "Number of IFR approaches:");
  const FieldResult approaches = inputField(22, 36, InputMode::wholeNumberInput);
  if (approaches.fieldCancelled || approaches.fieldValue > kMaxApproaches) return Screen::logbookRecompute;
  platform_.console.writeAt(23, kPromptColumn, "Number of IFR hours:");
  const FieldResult hours = inputField(23, 31, InputMode::decimalInput);
  // Negative hours are dropped too: packed with the approaches they would
  // read back as a different count and hundreds of hours.
  if (hours.fieldCancelled || hours.fieldValue > kMaxIfrHours || hours.fieldValue < 0.0F) {
    return Screen::logbookRecompute;
  }
  addCurrencyEntry(logbook_, CurrencyList::ifrOperations, date,
                   packIfrEntry(approaches.fieldValue, hours.fieldValue));
  profileChanged_ = true;
  return Screen::logbookRecompute;
}

}  // namespace logbook
