#pragma once

#include <string>

#include "logbook/model/profile.h"

namespace logbook {

// The largest new currency entries the logbook takes; a larger figure drops
// the whole entry.
constexpr float kMaxNightLandings = 20.0F;
constexpr float kMaxApproaches = 10.0F;
constexpr float kMaxIfrHours = 20.0F;

// The two lists of three currency entries, each kept in order of entry.
enum class CurrencyList { nightLandings, ifrOperations };

// Adds the newest entry of a list: every entry moves one slot older and the
// oldest is dropped, whatever the dates. value is a landing count, or an IFR
// entry packed by packIfrEntry.
void addCurrencyEntry(LogbookProfile& profile, CurrencyList list, std::string date, float value);
// approaches x 1000 + hours.
float packIfrEntry(float approaches, float hours);
// Zero totals and empty currency entries; the profile texts stay.
void clearLoggedData(LogbookProfile& profile);

}  // namespace logbook
