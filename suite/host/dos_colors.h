#pragma once

#include <array>

namespace suite::host {

// The terminal's (ANSI) colour number of each PC text-mode colour. The PC
// counts blue, green, cyan, red, magenta, brown, white; ANSI counts red,
// green, yellow, blue, magenta, cyan, white, so the numbers differ. 8 to 15
// are the bright ones on both.
constexpr std::array<short, 16> kAnsiOfDosColor = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace suite::host
