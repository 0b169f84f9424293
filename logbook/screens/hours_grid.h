#pragma once

#include <string_view>

namespace logbook {

// The row of the hours grid on the logbook screen, and the screen column of
// hour column k (1 SEL ... 10 TOTAL) on the totals and grid rows.
constexpr int kGridRow = 21;
constexpr int gridColumnOf(int k) { return 8 * k - 6; }

// The key bars of the grid: with the log command (cursor on DAY to DUAL),
// without it (cursor on SEL, MEL or OTHER), and while a figure is typed.
constexpr std::string_view kGridBarFull = "\x1a  \x1b  MAKE ENTRY   Change top data  Log hours  Esc";
constexpr std::string_view kGridBarNoLog = "\x1a  \x1b  MAKE ENTRY   Change top data               Esc";
constexpr std::string_view kGridBarTyping = "MAKE ENTRY     Esc";

}  // namespace logbook
