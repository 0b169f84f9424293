/*
 * Edits the profile's currency slots in place, where slots 0 to 2 hold night landings and 3 to 5
 * instrument entries.
 */
#include "logbook/model/currency_entries.h"

#include <utility>

namespace logbook {

void addCurrencyEntry(LogbookProfile& profile, CurrencyList list, std::string date, float value) {
  const std::size_t first = list == CurrencyList::nightLandings ? 0 : 3;
  for (std::size_t slot = first; slot < first + 2; ++slot) {
    // Goes upwards so that each slot is read before it is overwritten: for instrument entries 3
    // takes 4, 4 takes 5, and 5 gets the new one.
    profile.currencyDates[slot] = std::move(profile.currencyDates[slot + 1]);
    profile.currencyValues[slot] = profile.currencyValues[slot + 1];
  }
  profile.currencyDates[first + 2] = std::move(date);
  profile.currencyValues[first + 2] = value;
}

// 2 approaches and 1.5 hours give 2001.5.
float packIfrEntry(float approaches, float hours) { return approaches * 1000.0F + hours; }

void clearLoggedData(LogbookProfile& profile) {
  profile.hourTotals.fill(0.0F);
  profile.currencyDates.fill(std::string());
  profile.currencyValues.fill(0.0F);
}

}  // namespace logbook
