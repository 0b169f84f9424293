#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logbook/model/hour_columns.h"
#include "suite/files/disk.h"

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

// Profile fields by their place in pilotProfile.
enum ProfileField {
  kPilotName,
  kStreet,
  kCityStateZip,
  kTelephone,
  kBiennialDate,
  kMedicalDate,
  kMedicalClass,
  kLicenseType,
  kLicenseDate,
  kExpirationDate
};

// The number of items of a complete file.
constexpr int kProfileItems = 32;

struct ProfileRead {
  std::optional<LogbookProfile> profile;  // nothing when the file is short
  std::string problem;                    // what is wrong, for the message
};

// Reads the 32 items: before each, blanks, CR and LF are skipped; an item
// runs to its comma or line break. An empty number item is 0. Items after the
// 32nd are ignored.
ProfileRead parseProfile(std::string_view bytes);
// The 32 items, each followed by a comma, numbers in their short decimal form,
// no line break anywhere. A comma, CR or LF in a text (which no field editor
// lets through) is written as a blank, so that the items always read back.
std::string profileBytes(const LogbookProfile& profile);

// What start-up finds at the profile path.
struct ProfileLoad {
  enum class Outcome { loaded, firstStart, unusable } outcome = Outcome::firstStart;
  LogbookProfile profile;  // empty for a first start
  std::string problem;     // for unusable: what is wrong
};
// A missing file is a first start with an empty profile; a file that cannot
// be read or is short is unusable and left alone.
ProfileLoad loadProfile(suite::Disk& disk, std::string_view path);
// Replaces the file whole; on failure the old file is as it was.
suite::DiskStatus saveProfile(suite::Disk& disk, std::string_view path, const LogbookProfile& profile);

}  // namespace logbook
