#pragma once

#include "suite/base/exits.h"
#include "suite/program/platform.h"

namespace libexport {

// The message of a failure code, or empty for a failure without one.
std::string_view failureMessage(int errorCode);

// Names the failure on a cleared screen (in the colours in force), with the
// words of its detail below, and sounds the alarm every second until a key
// is pressed. The caller shows the selection screen after it.
void reportRuntimeError(suite::Platform& platform, const suite::ProgramFailure& failure);

}  // namespace libexport
