/*
 * Turns the text of the colour settings into a scheme number, and that number into one row of a
 * fixed table.
 */
#include "libexport/model/color_schemes.h"

#include <array>
#include <cmath>

#include "suite/text/number_text.h"

namespace libexport {
namespace {

// Row n - 1 holds scheme n.
constexpr std::array<ColorScheme, 4> kColorSchemeTable = {{
    {{7, 14, 4, 7, 1, 4}, 23, 116, 30},
    {{15, 0, 4, 3, 3, 4}, 63, 116, 48},
    {{0, 1, 15, 7, 7, 0}, 121, 15, 112},
    {{7, 15, 0, 7, 0, 0}, 7, 112, 15},
}};

}  // namespace

float schemeNumberOf(std::string_view settings) {
  const std::size_t first = settings.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return 0.0F;
  std::string_view item = settings.substr(first);
  item = item.substr(0, item.find_first_of(" \t,\r\n"));
  return suite::spellsNumber(item) ? suite::valueOf(item) : 0.0F;
}

const ColorScheme& colorSchemeOf(float number) {
  // Written as a negation so that NaN also falls to scheme 1. 4.9 passes and floors to 4, the last
  // row; 5.0 does not.
  if (!(number >= 1.0F && number < 5.0F)) return kColorSchemeTable[0];
  return kColorSchemeTable[static_cast<std::size_t>(std::floor(number)) - 1];
}

}  // namespace libexport
