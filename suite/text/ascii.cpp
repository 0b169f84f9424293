/*
 * Changes letter case and strips spaces by plain byte comparison, so bytes above 127 fall outside
 * both letter ranges and pass through unchanged.
 */
#include "suite/text/ascii.h"

namespace suite {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upperAscii(c);
  return upper;
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  // Text of only blanks, or none, gives npos, handled apart as an empty view. The views returned
  // here point into the caller's characters, which must outlive them.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view withoutBlanks(std::string_view text) {
  return withoutLeadingBlanks(withoutTrailingBlanks(text));
}

}  // namespace suite
