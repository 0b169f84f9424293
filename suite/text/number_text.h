#pragma once

#include <string>
#include <string_view>

namespace suite {

// The short decimal form of a single-precision value: a blank (zero or more)
// or "-", at most 7 significant digits, no zero before the point of a value
// below 1, no trailing zeros and no bare point; a value that needs more than 7
// digit places is written with an exponent (1.234568E+07). 12.5 gives " 12.5".
std::string numberText(float value);
// The short decimal form without an exponent, however many digit places the
// 7 significant digits need: 0.091 in single precision gives " .09100001".
std::string fixedNumberText(float value);
// A number printed on its own: the short decimal form and one blank.
std::string numberForm(float value);

// The decimal number a text spells: leading blanks skipped, an optional sign,
// digits with an optional point and an optional exponent; reading stops at the
// first character that cannot continue the number. Nothing readable is 0.
float valueOf(std::string_view text);
// Whether the whole text, blanks around it aside, spells a number as valueOf
// reads one: sign, digits with a point (at least one digit), exponent.
bool spellsNumber(std::string_view text);

}  // namespace suite
