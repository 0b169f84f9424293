#pragma once

#include <cstdint>
#include <string_view>

#include "suite/program/platform.h"

namespace libexport {

// Writes the text at the cursor and ends the line: the cursor goes to column
// 1 of the next row, once (a text that ended at the right edge is there
// already), and stays on row 25, which never scrolls.
void writeLine(suite::Console& console, std::string_view text);
void writeLineAt(suite::Console& console, int row, int column, std::string_view text);

// The screen cleared in the normal colours with the border of the scheme.
void clearScreen(suite::Platform& platform);

// Shows what a long-running step writes without flooding the terminal: at
// most one render every 100 ms, and one when the step ends.
class ProgressView {
 public:
  explicit ProgressView(suite::Platform& platform) : platform_(platform) {}
  void update();
  void finish();

 private:
  suite::Platform& platform_;
  std::int64_t lastShown_ = -1;
};

}  // namespace libexport
