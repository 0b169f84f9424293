#pragma once

#include <string>
#include <string_view>

#include "suite/base/clock.h"

namespace duat {

// The capture of the last connection, in the current directory: four header
// lines, then every byte received, as received.
constexpr std::string_view kCaptureFile = "duat.tmp";

// The header: the title, the date MM-DD-YYYY and the time HH:MM:SS five
// blanks apart, a rule of 79 dashes and a line holding one blank, each
// ended by CR LF.
std::string captureHeader(const suite::CalendarTime& now);

// The next line of a capture as it is printed: everything up to the next
// carriage return, whose line feed right after it belongs to the line end.
// rest moves past the line and its end; a last line without an end runs to
// the end of the capture.
std::string_view takeReportLine(std::string_view& rest);

}  // namespace duat
