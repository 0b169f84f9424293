#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logbook::csv {

// UTF-8 text as CP437 bytes: each character as its CP437 byte (the glyphs of
// bytes 1 to 31 and 127 back to those bytes, as the export writes them), one
// that code page 437 lacks spelled as iconv transliterates it ("O" for "Ő",
// "-" for an en dash; suite/text/cp437_transliteration.h), "?" when it has
// none. Nothing when the text is not UTF-8.
std::optional<std::string> cp437FromUtf8(std::string_view utf8);

// The remarks as a typed remark holds them: commas, double quotes and
// control characters as blanks, no blank first (the log's reader skips it),
// at most 40 characters. cut tells whether
// characters were cut off the end.
struct LoggedRemarks {
  std::string text;
  bool cut = false;
};
LoggedRemarks loggedRemarks(std::string_view cp437);

}  // namespace logbook::csv
