#pragma once

#include <cstdint>

namespace suite::host {

// The character of the VT100 line-drawing set (its letter in terminfo's
// acsc) that draws a CP437 byte on a terminal that takes no UTF-8: the lines,
// corners and crossings of boxes (double lines drawn single), shades and
// blocks, arrows and the few symbols the set has. 0 for every other byte,
// which is drawn as its ASCII stand-in. Where a terminal lacks the character,
// ncurses draws its own ASCII form ('+', '-', '|', '#', '>' ...).
char lineDrawingLetter(std::uint8_t byte);

}  // namespace suite::host
