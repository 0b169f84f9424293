/*
 * Maps each disk error to its DOS code; a value outside the enum gets 285, the same as an I/O
 * error.
 */
#include "suite/files/disk.h"

namespace suite {

int dosCode(const DiskStatus& status) {
  switch (status.error) {
    case DiskError::none: return 0;
    case DiskError::notReady: return 2;
    case DiskError::fileNotFound: return 256 + 2;
    case DiskError::pathNotFound: return 256 + 3;
    case DiskError::accessDenied: return 256 + 5;
    case DiskError::diskFull:
    case DiskError::ioError: return 256 + 29;
  }
  return 256 + 29;
}

}  // namespace suite
