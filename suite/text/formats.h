#pragma once

#include <string>
#include <string_view>

namespace suite {

// "#####.#": seven places, one decimal, rounded to the nearest tenth; a value
// too wide for the field is written whole with "%" in front ("%123456.7").
std::string formatHours(float value);
// "##.#": four places, one decimal, the same "%" rule.
std::string formatShortHours(float value);
// "##": a whole number in two places, the same "%" rule.
std::string formatIndex(int value);
// A text left-aligned in width places, cut or filled with blanks.
std::string textField(std::string_view text, std::size_t width = 25);

}  // namespace suite
