#pragma once

#include <string_view>

#include "logbook/logbook_context.h"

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

// The key loop of the grid on the logbook screen: arrows and Enter move,
// digits and one point make a figure, and with nothing typed Esc, C and L
// (on DAY to DUAL) leave it for the screen they name.
Screen runHoursGrid(LogbookContext& context);

// Esc on the grid: leaves at once without a typed flight, else asks first.
Screen confirmAbandon(LogbookContext& context);

}  // namespace logbook
