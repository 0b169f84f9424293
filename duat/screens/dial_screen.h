#pragma once

#include "duat/duat_context.h"

namespace duat {

// The home screen: the modem settings, the ten entries with the selection,
// the guide and the key line. Its key loop moves the selection, edits the
// settings, and returns the screen a key asks for (leave for Esc, a
// connection with context.dialRequest set for Enter on a dialable entry).
Screen showDialScreen(DuatContext& context);

// The setting edits of keys B, S, T and D, at their values on the screen.
void editBaudRate(DuatContext& context);
void editSerialPort(DuatContext& context);
void editDialingType(DuatContext& context);
void editDialingCode(DuatContext& context);

}  // namespace duat
