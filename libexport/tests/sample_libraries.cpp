/*
 * Turns readable sample values into library entries and writes them as the files an export reads.
 * Each entryOf packs the details into a record's bytes and keeps name and position beside them.
 * writeLibrary then lets libraryFiles build the files from those entries.
 */
#include "libexport/tests/sample_libraries.h"

namespace libexport {

LibraryEntry entryOf(const SampleAirport& airport) {
  AirportRecord record;
  record.city = airport.city;
  record.state = airport.state;
  record.elevation = airport.elevation;
  // The result is used without a check, so the sample needs a variation that variationByteOf can
  // turn into a byte.
  record.variationByte = variationByteOf(airport.variation).value();
  record.atisFrequency = airport.atis;
  record.towerFrequency = airport.tower;
  record.localizerFrequency = airport.localizer;
  record.runway = airport.runway;
  record.facilityByte = airport.flags;
  return {airport.name, airport.latitude, airport.longitude, airportRecordBytes(record)};
}

// The ident takes the place of the airport name, and frequency is a code such as 1790, which the
// reports show as 117.9.
LibraryEntry entryOf(const SampleVor& vor) {
  VorRecord record;
  record.city = vor.city;
  record.state = vor.state;
  record.frequency = vor.frequency;
  record.variationByte = variationByteOf(vor.variation).value();
  record.dme = vor.dme;
  record.elevation = vor.elevation;
  return {vor.ident, vor.latitude, vor.longitude, vorRecordBytes(record)};
}

void writeLibrary(const suite::testing::TestPlatform& tp, LibraryKind kind,
                  const std::vector<LibraryEntry>& entries) {
  for (const LibraryFile& file : libraryFiles(kind, entries))
    tp.writeFile(std::string(file.name), file.bytes);
}

void writeEmptyLibraries(const suite::testing::TestPlatform& tp, const std::string& scheme) {
  // The scheme is a line of its own with CR and LF, while the two files after it have no bytes at
  // all.
  tp.writeFile("avst.dat", scheme + "\r\n");
  tp.writeFile("avil.dat", "");
  tp.writeFile("avin.dat", "");
  for (const LibraryKind kind :
       {LibraryKind::airportLibrary, LibraryKind::userLibrary, LibraryKind::vorLibrary})
    writeLibrary(tp, kind, {});
}

// Numbering starts at 1, and each latitude is 0.001 degrees above the last. The codes 1832 and
// 1897 show as 118.325 and 118.975, and the localizer stays blank. From ten airports on, order by
// number and order by text differ, since A10 sorts before A2.
std::vector<LibraryEntry> numberedAirports(int count) {
  std::vector<LibraryEntry> entries;
  for (int k = 1; k <= count; ++k) {
    entries.push_back(
        entryOf(SampleAirport{"A" + std::to_string(k), "CITY", "CO", 39.0F + 0.001F * static_cast<float>(k),
                              105.0F, 5000, -8, 1832, 1897, kNoFrequency, 8000, 40}));
  }
  return entries;
}

}  // namespace libexport
