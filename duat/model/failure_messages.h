#pragma once

#include <string>

namespace duat {

// What the failure handler shows for a failure number (suite/failures.h):
// the four device failures have messages of their own; every other number
// is shown as a program error with its number.
std::string failureMessage(int code);

}  // namespace duat
