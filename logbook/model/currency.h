#pragma once

#include <array>

#include "logbook/model/dates.h"
#include "logbook/model/profile.h"

namespace logbook {

// The currency figures and warnings of the logbook screen.
struct CurrencyFigures {
  float nightLandings90 = 0;
  std::array<float, 3> ifrEntryHours{};  // hours of the IFR entries, 0 for an empty slot
  float approaches6Months = 0;
  float ifrHours6Months = 0;
  bool ifrCurrent = false;
  bool biennialDue = false;
  bool medicalDue = false;
  bool licenseExpired = false;
};

// Windows in day-number units before the suite date.
constexpr int kNightWindow = 91;      // a night entry counts when less than this far back
constexpr int kIfrWindow = 182;       // an IFR entry counts when less than this far back
constexpr int kReviewInterval = 730;  // a biennial or medical date further back is due
constexpr float kNightLandingsNeeded = 3;

// The approaches and the hours of a packed IFR entry (approaches x 1000 + hours).
float ifrApproaches(float packedEntry);
float ifrHours(float packedEntry);

// The figures of profile on the day todayNumber, its dates read in century.
// A slot whose date has fewer than 2 characters counts nothing; an empty
// biennial or medical date is due and an empty expiration date expired.
CurrencyFigures currencyFigures(const LogbookProfile& profile, CenturyWindow century, int todayNumber);

}  // namespace logbook
