/*
 * Converts the fixed-length detail records of airports and VORs to structures and back, and cuts a
 * whole detail file into such records. DetailFile checks the record count once, when it is made;
 * the record functions then rely on getting a full record and do not check its length. Each reader
 * and its writer use the same offsets, so a change to one must be made in both.
 */
#include "libexport/model/detail_records.h"

#include "libexport/model/byte_fields.h"
#include "suite/files/dos_names.h"

namespace libexport {
namespace {

constexpr int kVariationBias = 150;
constexpr long kBaseKilohertz = 100000;

}  // namespace

// Integer division drops the last digit: 118325 kHz leaves 18325 above the base and gives 1832.
// 427680 kHz would give 32768, one more than the code can hold, and is refused.
std::optional<std::int16_t> frequencyCodeOfKilohertz(long kilohertz) {
  if (kilohertz < kBaseKilohertz) return std::nullopt;
  const long code = (kilohertz - kBaseKilohertz) / 10;
  if (code > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(code);
}

// The byte holds variations from -150 to 105; others give nothing instead of wrapping round.
std::optional<std::uint8_t> variationByteOf(int variation) {
  const int stored = variation + kVariationBias;
  if (stored < 0 || stored > UINT8_MAX) return std::nullopt;
  return static_cast<std::uint8_t>(stored);
}

int variationOfByte(std::uint8_t stored) { return stored - kVariationBias; }

// Takes the digits off from the highest place down. For 50: paved 1 leaves 23, lights 2 leaves 5,
// ILS 1 leaves 2 for the IFR approach. A byte above 80 gives a paved digit above 2, up to 9 for
// 255, and facilityByteOf still restores the same byte.
FacilityFlags facilityFlagsOf(std::uint8_t stored) {
  FacilityFlags flags;
  int rest = stored;
  flags.paved = rest / 27;
  rest -= 27 * flags.paved;
  flags.lights = rest / 9;
  rest -= 9 * flags.lights;
  flags.ils = rest / 3;
  flags.ifrApproach = rest - 3 * flags.ils;
  return flags;
}

std::uint8_t facilityByteOf(const FacilityFlags& flags) {
  return static_cast<std::uint8_t>(27 * flags.paved + 9 * flags.lights + 3 * flags.ils + flags.ifrApproach);
}

AirportRecord airportRecordFrom(std::string_view record) {
  AirportRecord airport;
  airport.city = std::string(record.substr(0, 10));
  airport.state = std::string(record.substr(10, 2));
  airport.elevation = wordAt(record, 12);
  airport.variationByte = static_cast<std::uint8_t>(record[14]);
  airport.atisFrequency = wordAt(record, 15);
  airport.towerFrequency = wordAt(record, 17);
  airport.localizerFrequency = wordAt(record, 19);
  airport.runway = wordAt(record, 21);
  airport.facilityByte = static_cast<std::uint8_t>(record[23]);
  return airport;
}

std::string airportRecordBytes(const AirportRecord& airport) {
  // Starting from a full record of zeros fixes the length and leaves the bytes that no field
  // covers at 0.
  std::string record(kAirportRecordLength, '\0');
  // The text is brought to exactly 10 bytes first, because a replacement of another length would
  // shift every field after it.
  record.replace(0, 10, blankFilled(airport.city, 10));
  record.replace(10, 2, blankFilled(airport.state, 2));
  putWord(record, 12, static_cast<std::uint16_t>(airport.elevation));
  record[14] = static_cast<char>(airport.variationByte);
  putWord(record, 15, static_cast<std::uint16_t>(airport.atisFrequency));
  putWord(record, 17, static_cast<std::uint16_t>(airport.towerFrequency));
  putWord(record, 19, static_cast<std::uint16_t>(airport.localizerFrequency));
  putWord(record, 21, static_cast<std::uint16_t>(airport.runway));
  record[23] = static_cast<char>(airport.facilityByte);
  return record;
}

VorRecord vorRecordFrom(std::string_view record) {
  VorRecord vor;
  vor.city = std::string(record.substr(0, 10));
  vor.state = std::string(record.substr(10, 2));
  vor.frequency = wordAt(record, 12);
  vor.variationByte = static_cast<std::uint8_t>(record[14]);
  vor.dme = record[15];
  vor.elevation = wordAt(record, 16);
  return vor;
}

std::string vorRecordBytes(const VorRecord& vor) {
  std::string record(kVorRecordLength, '\0');
  record.replace(0, 10, blankFilled(vor.city, 10));
  record.replace(10, 2, blankFilled(vor.state, 2));
  putWord(record, 12, static_cast<std::uint16_t>(vor.frequency));
  record[14] = static_cast<char>(vor.variationByte);
  record[15] = vor.dme;
  putWord(record, 16, static_cast<std::uint16_t>(vor.elevation));
  return record;
}

std::variant<DetailFile, FileProblem> DetailFile::fromBytes(std::string bytes, const LibraryLayout& layout,
                                                            int names) {
  const auto length = static_cast<std::size_t>(layout.detailLength);
  const std::size_t records = bytes.size() / length;
  // Only whole records count: 53 bytes in records of 18 make 2, too few for 3 names. Surplus
  // records are accepted, and with no names even an empty file will do.
  if (names > 0 && records < static_cast<std::size_t>(names)) {
    return FileProblem{suite::failure::kInputPastEnd, suite::upperDosName(layout.detailFile) +
                                                          " is short: it holds " + std::to_string(records) +
                                                          " records for " + std::to_string(names) + " names"};
  }
  return DetailFile(std::move(bytes), length);
}

// Record 3 of an 18-byte layout starts at byte 36. The view points into this object's own bytes,
// so it must not outlive the object.
std::string_view DetailFile::record(int k) const {
  return std::string_view(bytes_).substr(static_cast<std::size_t>(k - 1) * length_, length_);
}

}  // namespace libexport
