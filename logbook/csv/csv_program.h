#pragma once

#include <ostream>

namespace logbook::csv {

// The program avplcsv: checks its command line, reads the suite state file and
// the logbook, writes the CSV to out or to the file -o names, and tells err
// what it wrote. Returns the exit status: 0, 1 when the logbook cannot be
// read or a record was left out, 2 for a wrong command line.
int runCsvExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace logbook::csv
