#pragma once

#include <string_view>

#include "suite/base/colors.h"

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

// The scheme number of "avst.dat": its first numeric item, read as a number
// is read from a text file: blanks and line ends before it are skipped, and a
// blank, a comma or a line end ends it; an item that is not a number, or no
// item at all, reads as 0.
float schemeNumberOf(std::string_view settings);

// The scheme in force for a scheme number: scheme n for n from 1 to 4 (a
// fraction counts as its whole part), scheme 1 for any other number.
const ColorScheme& colorSchemeOf(float number);

}  // namespace libexport
