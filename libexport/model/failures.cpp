/*
 * Builds the failure codes and wording for file errors and throws them. The other raise functions
 * all end in the first overload, the single place where suite::ProgramFailure is thrown, so
 * control never returns to their callers.
 */
#include "libexport/model/failures.h"

#include "suite/base/exits.h"
#include "suite/files/dos_names.h"

namespace libexport {

void raiseFailure(int code, int location, std::string detail) {
  throw suite::ProgramFailure{code, location, std::move(detail)};
}

void raiseFailure(const FileProblem& problem, int location) {
  raiseFailure(problem.code, location, problem.detail);
}

void raiseReadFailure(std::string_view file, const suite::DiskStatus& status, int location) {
  raiseFailure(suite::failure::kFileNotFound, location,
               suite::upperDosName(file) + " cannot be read: " + status.reason);
}

// Kept apart from the throwing function so that a screen can show the same words and carry on, as
// the disk export does when its file cannot be made.
std::string cannotWriteText(std::string_view file, const suite::DiskStatus& status) {
  return suite::upperDosName(file) + " cannot be written: " + status.reason;
}

void raiseWriteFailure(std::string_view file, const suite::DiskStatus& status, int location) {
  const int code = status.error == suite::DiskError::diskFull ? suite::failure::kDiskFull
                                                              : suite::failure::kFileAccessError;
  raiseFailure(code, location, cannotWriteText(file, status));
}

}  // namespace libexport
