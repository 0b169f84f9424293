#pragma once

#include <optional>

#include "suite/key_decoder.h"

namespace suite::host {

// What one ncurses key code (a byte 0 to 255 or a KEY_* code) tells the
// decoder; nothing for keys the PC keyboard has no key for.
std::optional<InputEvent> inputEventOf(int cursesKey);

}  // namespace suite::host
