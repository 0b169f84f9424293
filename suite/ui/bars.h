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

// Where a bar's text starts: at 40 - length / 2 with halves to the even
// neighbour (the logbook's and the export's bars), or at
// INT((79 - length) / 2) + 1 and at least 1 (the DUAT title bar).
enum class BarCentring { evenHalves, within79 };
int barColumn(std::size_t length, BarCentring centring = BarCentring::evenHalves);
// A full-width bar in the bar colours with the text centred; normal colours after.
void showBar(Platform& platform, int row, std::string_view text);
// The row blanked in the current colours and the text written centred.
void writeBarText(Platform& platform, int row, std::string_view text, BarCentring centring);
// Row 25 blank in the current colours.
void clearKeyBar(Platform& platform);

// The console bell, for a refused key.
void beep(Platform& platform);

}  // namespace suite
