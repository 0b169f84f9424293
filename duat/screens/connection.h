#pragma once

#include "duat/duat_context.h"

namespace duat {

// The terminal screen: the window of rows 1 to 24 cleared, the key bar on
// row 25, the cursor shown as an underline at the window's start.
void showTerminalScreen(DuatContext& context);

// The connection of context.dialRequest: the port opened with the selected
// entry's line, a new capture file, the dial command (not in manual mode),
// then the terminal until Alt-H hangs up; ends with the print question and
// returns the screen it asks for. Every failure of the port or the capture
// file throws suite::ProgramFailure with its code; the port and the file are
// closed on every way out, and a capture keeps what was written.
Screen startConnection(DuatContext& context);

}  // namespace duat
