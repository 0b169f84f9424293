#pragma once

#include <cstdint>
#include <string>

#include "suite/disk.h"

namespace duat {

// The failure codes of the program's one failure handler. The four device
// codes have messages of their own; every other code is shown as a program
// error with its number.
namespace failure_code {
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;  // a settings file shorter than its 85 lines
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kFileAccessError = 75;  // any other failure of a file
constexpr int kPathNotFound = 76;
}  // namespace failure_code

// The code of a failed file operation.
int failureCodeOf(const suite::DiskStatus& status);
// The code of a printer that failed in the middle of a report, from its
// status byte (acknowledge inverted).
int printerFailureCode(std::int16_t printStatus);
// What the failure handler shows for a code.
std::string failureMessage(int code);

}  // namespace duat
