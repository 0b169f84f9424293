/*
 * Holds the fixed description of each library and picks one by kind. The references lead to
 * constants of static storage, so callers may keep them.
 */
#include "libexport/model/library_layout.h"

namespace libexport {
namespace {

// The last two numbers are capacity and last row: 2999 entries use rows 1 to 2999 of a table with
// 3001 rows.
constexpr LibraryLayout kAirports{LibraryKind::airportLibrary, "avwn.dat", 12,  "avwl.dat", "avwrnd.dat",
                                  kAirportRecordLength,        2999,       3000};
constexpr LibraryLayout kUserAirports{LibraryKind::userLibrary, "avun.dat", 12, "avul.dat", "avurnd.dat",
                                      kAirportRecordLength,     499,        500};
constexpr LibraryLayout kVors{LibraryKind::vorLibrary, "avvn.dat", 3,   "avvl.dat", "avvrnd.dat",
                              kVorRecordLength,        1499,       1500};

}  // namespace

const LibraryLayout& layoutOf(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::userLibrary: return kUserAirports;
    case LibraryKind::vorLibrary: return kVors;
    // Leaves the switch for the return below, so a value outside the enumeration also gets a
    // layout.
    case LibraryKind::airportLibrary: break;
  }
  return kAirports;
}

}  // namespace libexport
