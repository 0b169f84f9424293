#pragma once

#include <string>

#include "suite/program/platform.h"

namespace duat {

// The input rule of a field: freeText takes every character but the double
// quote; commaFreeText refuses the comma too.
enum class FieldKind { freeText = 3, commaFreeText = 4 };

// The text Esc on an empty field gives: the entry is cancelled.
inline const std::string kCancelled = "\x1b";

// The one-line editor at the cursor, in the current colours, with its "_"
// marker. Returns the typed text (empty for Enter at once), or kCancelled for
// Esc on an empty field; Esc on a typed text clears it and goes on. At most
// maxLength characters; Backspace takes the last one back. Extended keys and
// the double quote are ignored, and so are NUL and line feed, so that no
// line of the settings file can be broken by a typed value.
std::string editField(suite::Platform& platform, FieldKind kind, std::size_t maxLength);

}  // namespace duat
