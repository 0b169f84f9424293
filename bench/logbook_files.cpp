/*
 * Builds the files a logbook run starts from: the profile, the flight log and the text of a state
 * file. The demonstration logbook is the source of all records; size is reached by repeating its
 * flights, and width by overwriting its profile before it is written. Files go through one helper
 * that turns a failed disk status into an exception, so a run does not start on half a logbook.
 */
#include "bench/logbook_files.h"

#include <stdexcept>

#include "logbook/demo/demo_logbook.h"
#include "logbook/model/flight_log.h"
#include "logbook/model/profile.h"
#include "suite/host/io/posix_disk.h"
#include "testing/doubles/state_file_text.h"

namespace bench {
namespace {

// The widest figures the logbook screen shows: "#####.#" for the totals
// (with room left for the flights logged in a run), "##.#" for the night
// landings, two digits of approaches and "##.#" hours for the IFR entries.
constexpr float kWidestTotal = 99900.0F;
constexpr float kWidestLandings = 99.9F;
// One number holds both IFR figures: 99 approaches times 1000, plus 99.9 hours, gives 99099.9.
constexpr float kWidestInstrument = 99099.9F;
constexpr std::size_t kTextWidth = 25;
constexpr int kAircraftSlots = 30;

// A text of width characters beginning with start.
std::string fullWidth(std::string start, std::size_t width) {
  // Longer texts are cut and shorter ones padded: "N4321K CESSNA 172" has 17 characters, so at
  // width 25 it gains eight X.
  start.resize(width, 'X');
  return start;
}

void widen(logbook::LogbookProfile& profile) {
  profile.hourTotals.fill(kWidestTotal);
  for (std::size_t field : {logbook::kPilotName, logbook::kStreet, logbook::kCityStateZip,
                            logbook::kTelephone, logbook::kMedicalClass, logbook::kLicenseType}) {
    profile.pilotProfile[field] = fullWidth(profile.pilotProfile[field], kTextWidth);
  }
  // The order matters: three landing figures come first, then the three IFR entries in their
  // packed form.
  profile.currencyValues = {kWidestLandings,   kWidestLandings,   kWidestLandings,
                            kWidestInstrument, kWidestInstrument, kWidestInstrument};
}

}  // namespace

void writeFile(suite::Disk& disk, std::string_view name, std::string_view bytes) {
  if (const suite::DiskStatus status = disk.replaceFile(name, bytes); !status.ok()) {
    throw std::runtime_error("cannot write " + std::string(name) + ": " + status.reason);
  }
}

void writeLogbook(const std::filesystem::path& directory, const LogbookSize& size) {
  std::optional<logbook::DemoLogbook> demo = logbook::makeDemoLogbook(kLogbookDate);
  if (!demo) throw std::runtime_error("no demonstration logbook");
  if (size.widest) widen(demo->profile);
  // The -1 of kDemoFlights stands for the demonstration's own count; 0 is taken literally and
  // writes an empty log.
  const int flights =
      size.flights == LogbookSize::kDemoFlights ? static_cast<int>(demo->flights.size()) : size.flights;
  std::string log;
  for (int i = 0; i < flights; ++i) {
    // The index wraps round, so the log repeats the demonstration flights in order until the count
    // is reached.
    log += logbook::flightRecordBytes(demo->flights[static_cast<std::size_t>(i) % demo->flights.size()]);
  }
  suite::host::PosixDisk disk(directory, {});
  writeFile(disk, "pllog.dat", log);
  writeFile(disk, "pl.dat", logbook::profileBytes(demo->profile));
}

std::string logbookStateText(int function, bool widest) {
  std::vector<std::string> aircraft(kDemoAircraft.begin(), kDemoAircraft.end());
  if (widest) {
    // Growing the list leaves the slots after the demonstration aircraft empty, and the loop names
    // those by index: slot 4 becomes "N104 CESSNA" and slot 29 "N129 CESSNA", each then padded to
    // full width.
    aircraft.resize(kAircraftSlots);
    for (std::size_t slot = 0; slot < aircraft.size(); ++slot) {
      const std::string name =
          aircraft[slot].empty() ? "N" + std::to_string(100 + slot) + " CESSNA" : aircraft[slot];
      aircraft[slot] = fullWidth(name, kTextWidth);
    }
  }
  return suite::testing::stateFileText(suite::testing::withUsualColors(
      {.logbookFunction = function, .aircraft = aircraft, .suiteDate = kLogbookDate}));
}

}  // namespace bench
