/*
 * Turns a key into the text a program reads and into a readable name for output. The extended flag
 * decides how the code is read, because the same number can be a scan code or a character: 71 is
 * Home when extended and 'G' otherwise.
 */
#include "suite/input/key.h"

#include <string_view>

namespace suite {
namespace {

// Scan codes 16 to 50 are the Alt+letter keys of the three letter rows.
constexpr std::string_view kAltLetters = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";

std::string scanName(std::uint8_t scan) {
  // The range test must come first, as it keeps the index inside the table. Scan 30 gives index
  // 14, 'A'; a dot marks a code with no letter and falls through.
  if (scan >= 16 && scan <= 50 && kAltLetters[scan - 16] != '.') {
    return std::string("Alt+") + kAltLetters[scan - 16];
  }
  if (scan >= scan::kF1 && scan <= scan::kF10) return "F" + std::to_string(scan - scan::kF1 + 1);
  switch (scan) {
    case scan::kHome: return "Home";
    case scan::kUp: return "Up";
    case scan::kPgUp: return "PgUp";
    case scan::kLeft: return "Left";
    case scan::kRight: return "Right";
    case scan::kEnd: return "End";
    case scan::kDown: return "Down";
    case scan::kPgDn: return "PgDn";
    case scan::kIns: return "Ins";
    case scan::kDel: return "Del";
    case scan::kNoPcKey: return "Unknown";
    default: return "Ext+" + std::to_string(scan);
  }
}

}  // namespace

// Expects a capital letter, since the lower-case form is computed by its offset from 'A'.
bool Key::isLetter(char upper) const {
  return !extended_ &&
         (code_ == static_cast<std::uint8_t>(upper) || code_ == static_cast<std::uint8_t>(upper - 'A' + 'a'));
}

std::string Key::text() const {
  // The braces build a two-character string; a literal starting with NUL would be read as empty.
  if (extended_) return std::string{'\0', static_cast<char>(code_)};
  return std::string(1, static_cast<char>(code_));
}

std::string Key::name() const {
  if (extended_) {
    return scanName(code_);
  }
  // These codes are named before the Ctrl range below, which would otherwise call 13 Ctrl+M and 8
  // Ctrl+H.
  switch (code_) {
    case 27: return "Esc";
    case 13: return "Enter";
    case 8: return "Backspace";
    case 9: return "Tab";
    default: break;
  }
  if (code_ >= 32 && code_ < 127) return std::string("'") + static_cast<char>(code_) + "'";
  // Code 3 gives 'A' + 2, so Ctrl+C.
  if (code_ >= 1 && code_ <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code_ - 1);
  return "Char+" + std::to_string(code_);
}

std::ostream& operator<<(std::ostream& out, const Key& key) { return out << key.name(); }

}  // namespace suite
