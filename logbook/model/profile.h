#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/model/hour_columns.h"

namespace logbook {

// The pilot's profile, the running hour totals and the currency entries, as
// held in "pl.dat".
struct LogbookProfile {
  std::array<float, kHourColumns> hourTotals{};
  // 0 name, 1 street, 2 city state zip, 3 telephone, 4 biennial date,
  // 5 medical date, 6 medical class, 7 license type, 8 license date,
  // 9 expiration date.
  std::array<std::string, 10> pilotProfile;
  // 0-2 night-landing dates (oldest first), 3-5 IFR-operation dates.
  std::array<std::string, 6> currencyDates;
  // 0-2 night landings, 3-5 approaches x 1000 + IFR hours.
  std::array<float, 6> currencyValues{};
};

struct ProfileRead {
  std::optional<LogbookProfile> profile;  // nothing when the file is short
  std::string problem;                    // what is wrong, for the message
};

// Reads the 32 comma-terminated items (blanks, CR and LF skipped before each).
ProfileRead parseProfile(std::string_view bytes);
// The 32 items, each followed by a comma, numbers in their short decimal form.
std::string profileBytes(const LogbookProfile& profile);

}  // namespace logbook
