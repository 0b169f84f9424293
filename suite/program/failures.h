#pragma once

#include <cstdint>

namespace suite {

struct DiskStatus;

// The numbered run-time failures of the programs, as the suite's run time
// numbers them. Each program words its own messages for them.
namespace failure {
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;  // a library larger than its capacity
constexpr int kDeviceTimeout = 24;       // a port or printer that did not answer in time
constexpr int kDeviceFault = 25;         // a setting the device refuses; a printer fault
constexpr int kOutOfPaper = 27;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIoError = 57;  // the line has gone, or any other I/O error
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;       // a file shorter than what it holds says (damaged)
constexpr int kDeviceUnavailable = 68;  // no such device, or another program has it
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kFileAccessError = 75;  // any other failure of a file
constexpr int kPathNotFound = 76;
}  // namespace failure

// The failure of a printer that stopped in the middle of a report, from its
// failing status (acknowledge inverted): out of paper 27, time-out 24, I/O
// error 57, any other failing bit 25.
int printerFailure(std::int16_t printStatus);

// The failure of a file operation: 0 when it went, else 71, 76, 53, 70, 61,
// or 75 for any other failure.
int fileFailure(const DiskStatus& status);

}  // namespace suite
