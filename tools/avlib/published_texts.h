#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avlib {

// The texts of the published airport files as the libraries hold them:
// code page 437, upper case, no comma or double quote.

// A published text as a library holds it, and what it lost on the way.
struct LibraryText {
  std::string text;
  int unmatched = 0;  // characters written as "?"
  bool utf8 = true;   // false: bytes that are not UTF-8 were among them
};

// A published text in capitals, cut at its first comma, double quotes
// dropped, control characters made blanks; letters code page 437 has stay
// as they are (Zürich ZÜRICH), the rest is transliterated (São Paulo SAO
// PAULO, the en dash "-", curly apostrophes straight ones). A character
// without a transliteration, and each byte that is not UTF-8, is "?".
LibraryText libraryText(std::string_view utf8);

// An airport name in at most 12 characters. A name already in capitals that
// fits is kept as it is; otherwise only its first part is kept ("A / B",
// "A - B", "A at B" keep A), words are abbreviated (INTERNATIONAL INTL,
// REGIONAL RGNL, MUNICIPAL MUNI, ...), AIRPORT is dropped, then FORT, SAINT,
// MOUNT, MOUNTAIN are shortened, the kind of airport (INTL, MUNI, ...) is
// dropped from the end, and what is still too long is cut.
std::string shortenedName(std::string_view original, std::string capitals);

// A text cut to its first `longest` characters, without blanks at its ends.
std::string cutText(std::string text, std::size_t longest);

// The two-letter state of an ISO region: US-CO gives CO; outside the US the
// region's own code (CA-BC gives BC), its first two letters or digits when
// longer (GB-ENG gives EN), blank-filled when shorter.
std::string stateOfRegion(std::string_view isoRegion);

}  // namespace avlib
