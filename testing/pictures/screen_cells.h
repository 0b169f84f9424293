#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::pictures {

// One character cell of a captured screen: its character and its colours as
// ANSI colour numbers 0 to 15 (0 black ... 7 white, 8 to 15 the bright ones),
// with blinking kept apart.
struct Cell {
  char32_t character = U' ';
  int foreground = 7;
  int background = 0;
  bool blinking = false;
  bool operator==(const Cell&) const = default;
};

// The cells of a screen, row by row.
struct ScreenCells {
  int columns = 0;
  std::vector<std::vector<Cell>> rows;
  bool operator==(const ScreenCells&) const = default;
};

// The cells or why they could not be had.
struct CellsRead {
  std::optional<ScreenCells> cells;
  std::string failure;
};

// Reads what tmux's capture-pane -e -N prints: each row's characters
// (UTF-8, trailing blanks kept) with SGR sequences where the attributes
// change. Colours 30-37, 40-47, 90-97, 100-107 and the 256-colour forms of
// 0 to 15 are taken; bold brightens colours 0 to 7, reverse swaps the two;
// anything else is a failure, since a picture could not show it truly.
CellsRead cellsOfCapture(std::string_view capture, int columns);

// The cells as the text stored beside each picture: a line of characters,
// then a line of foreground and a line of background colours (one hex digit
// a cell), then a line marking blinking cells with "b", for every row.
std::string cellsText(const ScreenCells& cells);
CellsRead cellsOfText(std::string_view text);

}  // namespace suite::pictures
