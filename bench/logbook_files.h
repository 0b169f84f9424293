#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "suite/files/disk.h"

namespace bench {

// The suite date of the logbook benchmarks, and the aircraft slots 1 to 4
// that the demonstration flights use.
constexpr const char* kLogbookDate = "12-25-89";
constexpr std::array<const char*, 4> kDemoAircraft = {"N4321K CESSNA 172", "N55PA PIPER SENECA",
                                                      "N12AB DECATHLON", "N733TW CESSNA 210"};

// How big the logbook is.
struct LogbookSize {
  // The demonstration flights over and over; kDemoFlights for the
  // demonstration's own flights once.
  static constexpr int kDemoFlights = -1;
  int flights = kDemoFlights;
  // Every figure of the profile as wide as the logbook screen shows it, and
  // every text at the full width of its field; else the demonstration pilot.
  bool widest = false;
};

// Writes "pl.dat" and "pllog.dat" into directory. Throws std::runtime_error
// when they cannot be written.
void writeLogbook(const std::filesystem::path& directory, const LogbookSize& size);

// The text of a state file for the logbook's function (1 logbook screen, 2
// print, 3 reset) on the benchmarks' suite date, with the demonstration
// aircraft (with widest, 30 aircraft with names at full width, the
// demonstration ones first) and the colours of the demonstration.
std::string logbookStateText(int function, bool widest = false);

// Replaces the file name in disk with bytes; throws std::runtime_error when
// it cannot.
void writeFile(suite::Disk& disk, std::string_view name, std::string_view bytes);

}  // namespace bench
