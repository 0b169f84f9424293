/*
 * Feeds arbitrary bytes to the reader of a library's detail file and checks that the records it
 * accepts survive being written and read again. The first two input bytes choose the number of
 * names, and libraryInputOf turns the rest into a library kind and the file's bytes. If
 * DetailFile::fromBytes refuses them the run ends; otherwise each record goes through checkRecord.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/expect.h"
#include "fuzz/library_input.h"
#include "libexport/model/detail_records.h"

namespace {

// Compares field by field, so a field added to the record has to be added here to be checked.
bool sameAirport(const libexport::AirportRecord& a, const libexport::AirportRecord& b) {
  return a.city == b.city && a.state == b.state && a.elevation == b.elevation &&
         a.variationByte == b.variationByte && a.atisFrequency == b.atisFrequency &&
         a.towerFrequency == b.towerFrequency && a.localizerFrequency == b.localizerFrequency &&
         a.runway == b.runway && a.facilityByte == b.facilityByte;
}

bool sameVor(const libexport::VorRecord& a, const libexport::VorRecord& b) {
  return a.city == b.city && a.state == b.state && a.frequency == b.frequency &&
         a.variationByte == b.variationByte && a.dme == b.dme && a.elevation == b.elevation;
}

void checkRecord(libexport::LibraryKind kind, std::string_view record) {
  if (kind == libexport::LibraryKind::vorLibrary) {
    const libexport::VorRecord vor = libexport::vorRecordFrom(record);
    // Parsed records are compared, not bytes, so a rewrite may change the bytes as long as they
    // read the same.
    fuzz::expect(sameVor(libexport::vorRecordFrom(libexport::vorRecordBytes(vor)), vor),
                 "a written VOR record reads back the same");
    return;
  }
  const libexport::AirportRecord airport = libexport::airportRecordFrom(record);
  fuzz::expect(sameAirport(libexport::airportRecordFrom(libexport::airportRecordBytes(airport)), airport),
               "a written airport record reads back the same");
}

}  // namespace

// The detail file of a library, checked against a number of names taken from
// the input: every record of a name is whole, and what the export reads from
// it writes back to a record that reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes are for the count and at least one is left for the library.
  if (size < 3) return 0;
  const fuzz::LibraryInput input = fuzz::libraryInputOf(data + 2, size - 2);
  const libexport::LibraryLayout& layout = libexport::layoutOf(input.kind);
  // Low byte first: bytes 5 and 1 make 261. The remainder then keeps the number from 0 to the
  // capacity, both included.
  const int names = (data[0] | data[1] << 8) % (layout.capacity + 1);
  auto read = libexport::DetailFile::fromBytes(std::string(input.bytes), layout, names);
  const auto* file = std::get_if<libexport::DetailFile>(&read);
  // Refusing a file is a proper answer to arbitrary bytes, not a broken property.
  if (!file) return 0;
  for (int k = 1; k <= names; ++k) {
    const std::string_view record = file->record(k);
    fuzz::expect(record.size() == static_cast<std::size_t>(layout.detailLength), "a record is whole");
    checkRecord(input.kind, record);
  }
  return 0;
}
