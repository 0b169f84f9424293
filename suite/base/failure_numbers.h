#pragma once

namespace suite {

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

}  // namespace suite
