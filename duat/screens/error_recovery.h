#pragma once

#include "duat/duat_context.h"

namespace duat {

// The program's one failure handler, entered with the failure's code once
// the failed work is abandoned and its files and the port are closed: the
// message for 5 seconds (a key ends it early), then the dial screen with
// everything in memory as it was.
Screen recoverFromFailure(DuatContext& context, int failureCode);

}  // namespace duat
