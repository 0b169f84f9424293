#pragma once

#include <string>

#include "suite/files/disk.h"
#include "suite/program/failures.h"

namespace libexport {

// What is wrong with a file that was read: the failure code and the words
// that name the file and the fault.
struct FileProblem {
  int code = 0;
  std::string detail;
};

// Throws the program-wide failure (suite::ProgramFailure) with its code, the
// location of the call site and the words for the report.
[[noreturn]] void raiseFailure(int code, int location, std::string detail = {});
[[noreturn]] void raiseFailure(const FileProblem& problem, int location);

// A file that could not be read: failure 53, with the system's reason.
[[noreturn]] void raiseReadFailure(std::string_view file, const suite::DiskStatus& status, int location);
// The words for a file that could not be written: its name and the reason.
std::string cannotWriteText(std::string_view file, const suite::DiskStatus& status);
// A file that could not be written: 61 for a full disk, else 75.
[[noreturn]] void raiseWriteFailure(std::string_view file, const suite::DiskStatus& status, int location);

}  // namespace libexport
