#pragma once

#include <string>
#include <vector>

#include "libexport/model/export_record.h"
#include "suite/base/clock.h"

namespace libexport {

// The lines of the printed library report and of the screen listing, without
// their line ends.

// The page heading after the probe line: title, date and page, an empty
// line, the column headings (two lines for airports), the rule of 78 "=",
// an empty line.
std::vector<std::string> pageHeading(LibraryKind kind, const suite::CalendarTime& date, int page);
// The lines a page has used once its probe line and heading are printed:
// 8 for airports, 7 for VORs.
int headingLines(LibraryKind kind);

// The entry lines of a record, each text in its column and width: a name or
// flag text is cut to its width, a number runs on into the blanks after it
// (a later column moves right only when it would be overwritten). Airports:
// two lines, VORs one; the empty line after them is not included.
std::vector<std::string> entryLines(const ExportRecord& record);

// The column headings of the screen listing, 80 characters each: two rows for
// airports, one for VORs.
std::vector<std::string> listingHeadings(LibraryKind kind);

}  // namespace libexport
