#pragma once

#include <initializer_list>
#include <string_view>

#include "suite/program/platform.h"

namespace suite {

// Clears the screen in the normal colours, beeps and writes the lines of a
// notice one a row from row 10, column 10; an empty line leaves its row blank.
void showNotice(Platform& platform, std::initializer_list<std::string_view> lines);

// What Esc does at a question.
enum class EscKey { refused, answers };

// Waits for one of the letter commands (upper-case letters, typed in either
// case) through waitKey; every other key beeps. Returns the letter in upper
// case. With EscKey::answers, Esc answers escLetter.
char chooseLetter(Platform& platform, std::string_view letters, EscKey esc = EscKey::refused,
                  char escLetter = 0);

// A yes/no question already on the screen: true for Y, false for N (and for
// Esc when it answers).
bool askYesNo(Platform& platform, EscKey esc = EscKey::refused);

}  // namespace suite
