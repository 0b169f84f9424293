#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avlib {

// The texts of the published airport files as the libraries hold them:
// code page 437, upper case, no comma or double quote.

// A published text in capitals: accented Latin letters become their plain
// letters (Zürich ZURICH), control characters blanks, double quotes are
// dropped, the text is cut at its first comma. Nothing, with the reason,
// for a character that has no code page 437 byte or bytes that are not UTF-8.
std::optional<std::string> libraryText(std::string_view utf8, std::string& reason);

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
