#include <iostream>

#include "logbook/csv/csv_program.h"

int main(int argc, char** argv) { return logbook::csv::runCsvExport(argc, argv, std::cout, std::cerr); }
