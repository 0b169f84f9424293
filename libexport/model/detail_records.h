#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "libexport/model/failures.h"
#include "libexport/model/library_layout.h"

namespace libexport {

// A frequency code: (frequency in MHz - 100) x 100 with the fraction
// dropped, so 118.325 MHz is 1832; kNoFrequency stands for none.
constexpr std::int16_t kNoFrequency = -10000;
// The code of a frequency given in kHz, or nothing when the code cannot hold
// it (below 100 MHz or above 427.679 MHz).
std::optional<std::int16_t> frequencyCodeOfKilohertz(long kilohertz);

// The magnetic variation is stored as one byte holding the variation + 150.
std::optional<std::uint8_t> variationByteOf(int variation);
int variationOfByte(std::uint8_t stored);

// The four facility digits of an airport, each 0 (no information), 1 (yes)
// or 2 (no), stored in one byte as 27 x paved + 9 x lights + 3 x ILS + IFR
// approach.
struct FacilityFlags {
  int paved = 0;
  int lights = 0;
  int ils = 0;
  int ifrApproach = 0;
};
FacilityFlags facilityFlagsOf(std::uint8_t stored);
std::uint8_t facilityByteOf(const FacilityFlags& flags);

// The part of a 113-byte airport record that the export reads; the bytes
// after the facility flags belong to other programs and are written as 0.
struct AirportRecord {
  std::string city;   // 10 bytes, blank-filled
  std::string state;  // 2 bytes
  std::int16_t elevation = 0;
  std::uint8_t variationByte = 150;
  std::int16_t atisFrequency = kNoFrequency;
  std::int16_t towerFrequency = kNoFrequency;
  std::int16_t localizerFrequency = kNoFrequency;
  std::int16_t runway = 0;
  std::uint8_t facilityByte = 0;
};
AirportRecord airportRecordFrom(std::string_view record);
std::string airportRecordBytes(const AirportRecord& airport);

// The 18-byte VOR record.
struct VorRecord {
  std::string city;   // 10 bytes, blank-filled
  std::string state;  // 2 bytes
  std::int16_t frequency = kNoFrequency;
  std::uint8_t variationByte = 150;
  char dme = ' ';  // Y or y, N or n; anything else is no information
  std::int16_t elevation = 0;
};
VorRecord vorRecordFrom(std::string_view record);
std::string vorRecordBytes(const VorRecord& vor);

// The detail file of a library as one export reads it: the records, checked
// to hold at least one record for each name.
class DetailFile {
 public:
  // Refused as damaged when the file holds fewer whole records than names.
  static std::variant<DetailFile, FileProblem> fromBytes(std::string bytes, const LibraryLayout& layout,
                                                         int names);
  // Record k, from 1.
  std::string_view record(int k) const;

 private:
  DetailFile(std::string bytes, std::size_t length) : bytes_(std::move(bytes)), length_(length) {}
  std::string bytes_;
  std::size_t length_;
};

}  // namespace libexport
