#pragma once

#include "suite/files/disk.h"
#include "tools/avlib/library_builder.h"

namespace avlib {

// Writes the libraries found on libraries into target in the shape of the
// published airport files: airports.csv, users.csv (the user airports, in
// the layout of airports.csv), runways.csv, airport-frequencies.csv and
// navaids.csv, with signed decimal degrees (east positive) and a WKT column
// that map tools read as the point; and a GPX file of waypoints of each
// library. Reading the dump back with the published files' reader gives the
// same library files. A user library that is not there is passed over; a
// library file that cannot be read or is damaged is refused and nothing is
// written.
BuildOutcome dumpLibraries(suite::Disk& libraries, suite::Disk& target);

}  // namespace avlib
