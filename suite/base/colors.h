#pragma once

namespace suite {

// The six colour roles of the suite, in their order, as PC text-mode colour
// numbers (foreground 0-15, +16 blinks; background 0-7).
struct ColorRoles {
  int textColor = 7;
  int valueColor = 14;
  int highlightForeColor = 4;
  int highlightBackColor = 7;
  int backgroundColor = 1;
  int borderColor = 4;
};

}  // namespace suite
