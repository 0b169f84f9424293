#pragma once

#include "duat/duat_context.h"

namespace duat {

// The editor of the selected service entry (1 to 8): N, T, P, D and S edit
// its fields, Esc goes back to the dial screen.
Screen editDirectoryEntry(DuatContext& context);

}  // namespace duat
