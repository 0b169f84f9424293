#pragma once

#include "duat/duat_context.h"

namespace duat {

// The help screen; any key goes back to the dial screen.
Screen showHelpScreen(DuatContext& context);

}  // namespace duat
