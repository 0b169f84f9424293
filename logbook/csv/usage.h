/*
 * Gives the CSV writer's command line as one constant, so that the synopsis and the help text sit
 * beside the option list that goes with them. The help text is a run of adjacent string literals,
 * which C++ joins, so a line ends just where a \n is written.
 */
#pragma once

#include "suite/program/command_line.h"

namespace logbook::csv {

// The option list repeats the three options of the synopsis, each shown there with a value after
// it; an option added to one belongs in the other and in the help text. Being inline, the constant
// is a single object however many sources include the header.
inline const suite::ProgramUsage kCsvUsage{
    "avplcsv",
    "STATEFILE [--format myflightbook|foreflight] [--ifr actual|simulated] [-o FILE]",
    "Writes the pilot logbook as CSV for today's logbooks: one row a logged flight,\n"
    "in the log's order, in UTF-8 with CR LF line ends. It finds pl.dat and\n"
    "pllog.dat as the logbook avpl does (the storage option of the suite state\n"
    "file STATEFILE, AV_DRIVE_D for d:\\avpro\\) and only reads them.\n\n"
    "  --format myflightbook  the columns MyFlightbook's CSV import reads (default)\n"
    "  --format foreflight    the layout of ForeFlight's logbook import template\n"
    "  --ifr actual           the IFR figure as actual instrument time (default)\n"
    "  --ifr simulated        the IFR figure as simulated instrument time\n"
    "  -o FILE                write FILE (whole, or not at all) instead of standard output\n\n"
    "Standard error gets the number of flights written, the sums of the ten\n"
    "columns, pl.dat's totals and the hours carried forward before the first\n"
    "logged flight. A damaged record is named by its position and left out, and\n"
    "the exit status is then 1; a logbook that cannot be read is refused (1).\n",
    1,
    1,
    {"--format", "--ifr", "-o"}};

}  // namespace logbook::csv
