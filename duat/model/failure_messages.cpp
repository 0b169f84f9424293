/*
 * Chooses the text for a failure number, with one shared form for numbers that have no wording of
 * their own.
 */
#include "duat/model/failure_messages.h"

#include "suite/program/failures.h"

namespace duat {

std::string failureMessage(int code) {
  switch (code) {
    case suite::failure::kDeviceIoError: return "Device I/O error - unable to communicate";
    case suite::failure::kDeviceFault: return "Device fault - unable to communicate";
    case suite::failure::kDeviceTimeout: return "Device timeout - unable to communicate";
    case suite::failure::kDeviceUnavailable: return "Device unavailable - unable to communicate";
    // The text ends in one blank after the digits.
    default: return "Program error " + std::to_string(code) + " ";
  }
}

}  // namespace duat
