#pragma once

#include <string_view>

#include "suite/program/platform.h"

namespace suite {

// Colour settings by role; each leaves its colours current.
void useNormalColors(Platform& platform);
void useBarColors(Platform& platform);
void useValueColors(Platform& platform);    // valueColor on the background
void useWarningColors(Platform& platform);  // 31, blinking bright white on the background
void useMarkerColors(Platform& platform);   // 23, blinking white on the background

// The start column of a bar text: 40 - length / 2, halves to the even neighbour.
int barColumn(std::size_t length);
// A full-width bar in the bar colours with the text centred; normal colours after.
void showBar(Platform& platform, int row, std::string_view text);
// Row 25 blank in the current colours.
void clearKeyBar(Platform& platform);

// The console bell, for a refused key.
void beep(Platform& platform);

}  // namespace suite
