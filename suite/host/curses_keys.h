#pragma once

#include "suite/input/key_decoder.h"

namespace suite::host {

// What one ncurses key code (a byte 0 to 255 or a KEY_* code) tells the
// decoder. A key with Shift, Ctrl or Alt is the key itself; a key the PC
// keyboard does not have is NamedKey::noPcKey. KEY_RESIZE is the caller's.
InputEvent inputEventOf(int cursesKey);

}  // namespace suite::host
