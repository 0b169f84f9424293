/*
 * Turns disk and printer states into the numbers the failure handler works with, and those numbers
 * into the text it shows.
 */
#include "duat/model/failure_codes.h"

#include "suite/printer.h"

namespace duat {

int failureCodeOf(const suite::DiskStatus& status) {
  using suite::DiskError;
  switch (status.error) {
    case DiskError::none: return 0;
    case DiskError::notReady: return failure_code::kDiskNotReady;
    case DiskError::pathNotFound: return failure_code::kPathNotFound;
    case DiskError::fileNotFound: return failure_code::kFileNotFound;
    case DiskError::accessDenied: return failure_code::kPermissionDenied;
    case DiskError::diskFull: return failure_code::kDiskFull;
    // An I/O error shares the general file code below with any value that has no case.
    case DiskError::ioError: break;
  }
  return failure_code::kFileAccessError;
}

int printerFailureCode(std::int16_t printStatus) {
  // Several bits can be set at once, so the order decides: a time-out wins over missing paper, and
  // both win over an I/O error. With none of the three set, the result is a device fault.
  if ((printStatus & suite::printer_status::kTimeOut) != 0) return failure_code::kDeviceTimeout;
  if ((printStatus & suite::printer_status::kOutOfPaper) != 0) return failure_code::kOutOfPaper;
  if ((printStatus & suite::printer_status::kIoError) != 0) return failure_code::kDeviceIoError;
  return failure_code::kDeviceFault;
}

std::string failureMessage(int code) {
  switch (code) {
    case failure_code::kDeviceIoError: return "Device I/O error - unable to communicate";
    case failure_code::kDeviceFault: return "Device fault - unable to communicate";
    case failure_code::kDeviceTimeout: return "Device timeout - unable to communicate";
    case failure_code::kDeviceUnavailable: return "Device unavailable - unable to communicate";
    // The out-of-paper code has no text of its own and ends here, as "Program error 27 " with its
    // closing blank.
    default: return "Program error " + std::to_string(code) + " ";
  }
}

}  // namespace duat
