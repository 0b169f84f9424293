#pragma once

#include <string>
#include <vector>

#include "libexport/model/detail_records.h"
#include "libexport/model/library_files.h"
#include "testing/doubles/test_platform.h"

namespace libexport {

// An airport entry; the frequencies are codes, the flags the stored byte.
struct SampleAirport {
  std::string name;
  std::string city;
  std::string state;
  float latitude = 0.0F;
  float longitude = 0.0F;
  std::int16_t elevation = 0;
  int variation = 0;
  std::int16_t atis = kNoFrequency;
  std::int16_t tower = kNoFrequency;
  std::int16_t localizer = kNoFrequency;
  std::int16_t runway = 0;
  std::uint8_t flags = 0;
};
LibraryEntry entryOf(const SampleAirport& airport);

struct SampleVor {
  std::string ident;
  std::string city;
  std::string state;
  float latitude = 0.0F;
  float longitude = 0.0F;
  std::int16_t frequency = kNoFrequency;
  int variation = 0;
  char dme = 'Y';
  std::int16_t elevation = 0;
};
LibraryEntry entryOf(const SampleVor& vor);

// Writes the three files of a library into the current directory.
void writeLibrary(const suite::testing::TestPlatform& tp, LibraryKind kind,
                  const std::vector<LibraryEntry>& entries);
// Every required file of the export with empty libraries (the user library
// too), and "avst.dat" holding scheme.
void writeEmptyLibraries(const suite::testing::TestPlatform& tp, const std::string& scheme = "1");

// count airports named A1, A2, ... in Colorado.
std::vector<LibraryEntry> numberedAirports(int count);

}  // namespace libexport
