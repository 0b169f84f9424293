/*
 * Translates printer and disk statuses into the numbered run-time failures.
 */
#include "suite/program/failures.h"

#include "suite/devices/printer.h"
#include "suite/files/disk.h"

namespace suite {

// The first matching bit wins, so out of paper together with an I/O error gives 27. A status of 0
// would give 25, so call this only with a failing one.
int printerFailure(std::int16_t printStatus) {
  if ((printStatus & printer_status::kOutOfPaper) != 0) return failure::kOutOfPaper;
  if ((printStatus & printer_status::kTimeOut) != 0) return failure::kDeviceTimeout;
  if ((printStatus & printer_status::kIoError) != 0) return failure::kDeviceIoError;
  return failure::kDeviceFault;
}

int fileFailure(const DiskStatus& status) {
  switch (status.error) {
    case DiskError::none: return 0;
    case DiskError::notReady: return failure::kDiskNotReady;
    case DiskError::pathNotFound: return failure::kPathNotFound;
    case DiskError::fileNotFound: return failure::kFileNotFound;
    case DiskError::accessDenied: return failure::kPermissionDenied;
    case DiskError::diskFull: return failure::kDiskFull;
    // Leaves the switch for the general file failure, 75.
    case DiskError::ioError: break;
  }
  return failure::kFileAccessError;
}

}  // namespace suite
