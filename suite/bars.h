#pragma once

#include <string_view>

#include "suite/key.h"
#include "suite/platform.h"

namespace suite {

// Colour settings by role; each leaves its colours current.
void useNormalColors(Platform& platform);
void useBarColors(Platform& platform);
void useWarningColors(Platform& platform);  // 31, blinking bright white on the background
void useMarkerColors(Platform& platform);   // 23, blinking white on the background

// The start column of a bar text: 40 - length / 2, halves to the even neighbour.
int barColumn(std::size_t length);
// A full-width bar in the bar colours with the text centred; normal colours after.
void showBar(Platform& platform, int row, std::string_view text);
// Row 25 blank in the current colours.
void clearKeyBar(Platform& platform);

// The one key wait: shows the screen, waits for a key without limit, applies
// the program-wide key (which may end the program) and returns the key.
Key waitKey(Platform& platform);
// The same wait without the program-wide key: every key simply counts.
Key waitAnyKey(Platform& platform);
// A key that is waiting, read without waiting; nothing when none is there.
// The program-wide key applies as in waitKey.
std::optional<Key> pollKey(Platform& platform);
void beep(Platform& platform);
// Waits the given seconds; a key press ends the wait early and is consumed.
void pause(Platform& platform, int seconds);

}  // namespace suite
