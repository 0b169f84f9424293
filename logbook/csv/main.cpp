/*
 * Sets write signals to be ignored before any output, then returns the CSV export's status.
 */
#include <iostream>

#include "logbook/csv/csv_program.h"
#include "suite/host/io/write_signals.h"

int main(int argc, char** argv) {
  suite::host::ignoreWriteSignals();
  return logbook::csv::runCsvExport(argc, argv, std::cout, std::cerr);
}
