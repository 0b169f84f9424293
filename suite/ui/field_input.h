#pragma once

#include <string>

#include "suite/program/platform.h"

namespace suite {

// Input modes of the field input routine.
enum class InputMode { wholeNumberInput = 1, decimalInput = 2, textInput = 3, listTextInput = 4 };

// What a field entry gave: the typed text, whether it was cancelled, and for
// the number modes its value (0 for an empty or cancelled field).
struct FieldResult {
  std::string fieldText;
  bool fieldCancelled = false;
  float fieldValue = 0.0F;
};

// One line editor at the position, with its blinking "_" marker, in the
// normal colours; every key goes through waitKey, so the program-wide key
// applies. Enter ends the entry. Esc clears a typed text and cancels an
// empty one. Backspace takes back the last character (a beep when there is
// none). Extended keys beep. The number modes take a digit, "-" as the first
// character and in decimal mode one "."; the text modes take any character up
// to fieldMaxLength (0: no limit), and list text returns commas and double
// quotes as blanks. An unknown mode works as whole numbers.
FieldResult inputField(Platform& platform, int fieldRow, int fieldColumn, InputMode fieldMode,
                       int fieldMaxLength = 0);

}  // namespace suite
