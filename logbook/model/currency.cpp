/*
 * Works out the logbook screen's currency figures from the profile's stored dates and values.
 * Dates become day numbers in the given century window and are compared with today's, so
 * todayNumber must come from the same window.
 */
#include "logbook/model/currency.h"

#include <cmath>

namespace logbook {
namespace {

constexpr std::size_t kFirstIfrSlot = 3;

// Day-number units from a date back to today (negative for a later date).
struct DaysBack {
  CenturyWindow century;
  int todayNumber = 0;
  // Widened before subtracting, since dayNumber can give the limits of int for junk dates.
  long long operator()(const std::string& date) const {
    return static_cast<long long>(todayNumber) - dayNumber(date, century);
  }
};

}  // namespace

// The thousands are the approaches and the rest is hours: 3002.5 gives 3 and 2.5. Hours must stay
// below 1000.
float ifrApproaches(float packedEntry) { return std::floor(packedEntry / 1000.0F); }

float ifrHours(float packedEntry) { return packedEntry - 1000.0F * ifrApproaches(packedEntry); }

CurrencyFigures currencyFigures(const LogbookProfile& profile, CenturyWindow century, int todayNumber) {
  const DaysBack daysBack{century, todayNumber};
  CurrencyFigures figures;
  for (std::size_t slot = 0; slot < kFirstIfrSlot; ++slot) {
    const std::string& date = profile.currencyDates[slot];
    // The length test keeps empty slots out, as an empty date still yields a day number. A date
    // after today gives a negative distance and counts.
    if (date.size() >= 2 && daysBack(date) < kNightWindow) {
      figures.nightLandings90 += profile.currencyValues[slot];
    }
  }
  const auto& fields = profile.pilotProfile;
  figures.biennialDue = daysBack(fields[kBiennialDate]) > kReviewInterval;
  figures.medicalDue = daysBack(fields[kMedicalDate]) > kReviewInterval;
  // Strictly past: on the expiration day itself the distance is 0 and the license still holds.
  figures.licenseExpired = daysBack(fields[kExpirationDate]) > 0;
  for (std::size_t slot = kFirstIfrSlot; slot < profile.currencyDates.size(); ++slot) {
    const std::string& date = profile.currencyDates[slot];
    if (date.size() < 2) continue;
    const float value = profile.currencyValues[slot];
    // Set before the window test, so an entry too old to count still shows its hours.
    figures.ifrEntryHours[slot - kFirstIfrSlot] = ifrHours(value);
    if (daysBack(date) < kIfrWindow) {
      figures.approaches6Months += ifrApproaches(value);
      figures.ifrHours6Months += ifrHours(value);
    }
  }
  // Both limits are strict: 6 approaches are enough, exactly 5.0 hours are not.
  figures.ifrCurrent = figures.approaches6Months > 5 && figures.ifrHours6Months > 5;
  return figures;
}

}  // namespace logbook
