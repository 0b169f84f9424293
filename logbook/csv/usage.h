/*
 * Holds the command-line description of avplcsv, which both writes the pilot logbook as CSV and
 * reads flights back into it. One ProgramUsage object keeps the synopsis, the help text and the
 * names of the accepted options together.
 */
#pragma once

#include "suite/program/command_line.h"

namespace logbook::csv {

// The first list names the options that are followed by a value, the second those that stand
// alone. Both hold names only: that logten is valid just for the import, or that TAIL=SLOT takes
// slots 1 to 30, stands in the text and has to be enforced where the values are read. A new option
// needs an entry in its list as well as its lines in the synopsis and the help. --format and --ifr
// serve both directions with different defaults: without --ifr the export writes IFR as actual
// time, while the import adds actual and simulated.
inline const suite::ProgramUsage kCsvUsage{
    "avplcsv",
    "STATEFILE [--format suite|myflightbook|foreflight] [--ifr actual|simulated] [-o FILE]\n"
    "       avplcsv --import FILE STATEFILE [--format auto|suite|myflightbook|foreflight|logten]\n"
    "               [--ifr actual|simulated] [--aircraft TAIL=SLOT]... [--replace] [--dry-run]",
    "Writes the pilot logbook as CSV for today's logbooks, or reads flights from\n"
    "them into it. It finds pl.dat and pllog.dat as the logbook avpl does (the\n"
    "storage option of the suite state file STATEFILE, AV_DRIVE_D for d:\\avpro\\).\n\n"
    "The export writes one row a logged flight, in the log's order, in UTF-8 with\n"
    "CR LF line ends, and only reads the logbook.\n"
    "  --format myflightbook  the columns MyFlightbook's CSV import reads (default)\n"
    "  --format foreflight    the layout of ForeFlight's logbook import template\n"
    "  --format suite         every field of each record, for corrections (read back\n"
    "                         by --import --replace)\n"
    "  --ifr actual           the IFR figure as actual instrument time (default)\n"
    "  --ifr simulated        the IFR figure as simulated instrument time\n"
    "  -o FILE                write FILE (whole, or not at all) instead of standard output\n"
    "Standard error gets the number of flights written, the sums of the ten\n"
    "columns, pl.dat's totals and the hours carried forward before the first\n"
    "logged flight. A damaged record is named by its position and left out, and\n"
    "the exit status is then 1; a logbook that cannot be read is refused (1).\n\n"
    "The import (--import FILE) reads the suite's own CSV (either layout),\n"
    "MyFlightbook's CSV export, ForeFlight's logbook CSV or LogTen Pro's\n"
    "tab-separated export, each known by its header (--format auto, the default).\n"
    "It adds the flights after the log and their figures to the totals, as one\n"
    "change; a flight the log holds already is skipped, so importing a file twice\n"
    "adds nothing. A tail number the suite's aircraft list lacks takes a free\n"
    "slot, written into STATEFILE (every other line kept).\n"
    "  --replace              the log becomes the file's flights; the hours carried\n"
    "                         forward before the log stay in the totals\n"
    "  --dry-run              write nothing; print what the import would do\n"
    "  --ifr actual|simulated the instrument time that gives IFR (default: both)\n"
    "  --aircraft TAIL=SLOT   log the flights of TAIL in aircraft slot 1 to 30\n"
    "A flight the logbook cannot hold (its figures not in the logbook's pairs,\n"
    "over its limits, a date outside the century window of the suite date, a\n"
    "file line that is no flight) is named with its line and the reason, and\n"
    "nothing is written (1); so is an import while avpl holds the logbook.\n"
    "Standard error gets the flights read, added, skipped and refused, the\n"
    "aircraft added and the totals before and after.\n",
    1,
    1,
    {"--format", "--ifr", "-o", "--import", "--aircraft"},
    {"--replace", "--dry-run"}};

}  // namespace logbook::csv
