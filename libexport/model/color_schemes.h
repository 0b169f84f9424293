#pragma once

#include <string_view>

#include "suite/colors.h"

namespace libexport {

// One of the export's four built-in colour schemes.
struct ColorScheme {
  suite::ColorRoles roles;
  // The cell attribute (background x 16 + foreground) of the title letters.
  int bannerAttribute = 0;
  // Two attributes of the suite that the export does not use.
  int column8 = 0;
  int column9 = 0;
};

// The scheme number of "avst.dat": its first item, the text up to the first
// comma or line end with the blanks around it trimmed; a text that is not a
// number reads as 0.
float schemeNumberOf(std::string_view settings);

// The scheme in force for a scheme number: scheme n for n from 1 to 4 (a
// fraction counts as its whole part), scheme 1 for any other number.
const ColorScheme& colorSchemeOf(float number);

}  // namespace libexport
