#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace suite {

// One keystroke as the PC keyboard gives it: an ordinary key is one CP437
// character; an extended key is code 0 followed by its scan code.
class Key {
 public:
  constexpr Key() = default;
  static constexpr Key character(std::uint8_t ch) { return Key(false, ch); }
  static constexpr Key extended(std::uint8_t scan) { return Key(true, scan); }

  constexpr bool isExtended() const { return extended_; }
  // The character of an ordinary key, or the scan code of an extended key.
  constexpr std::uint8_t code() const { return code_; }
  constexpr bool isChar(char c) const { return !extended_ && code_ == static_cast<std::uint8_t>(c); }
  constexpr bool isScan(std::uint8_t scan) const { return extended_ && code_ == scan; }
  // The letter command in either case: isLetter('C') is true for C and c.
  bool isLetter(char upper) const;
  constexpr bool isDigit() const { return !extended_ && code_ >= '0' && code_ <= '9'; }

  // The key as the program reads it: one character, or NUL and the scan code.
  std::string text() const;
  // A readable name for test failures and logs: "Alt+Q", "PgDn", "Esc", "'a'".
  std::string name() const;

  constexpr bool operator==(const Key&) const = default;

 private:
  constexpr Key(bool ext, std::uint8_t code) : extended_(ext), code_(code) {}
  bool extended_ = false;
  std::uint8_t code_ = 0;
};

std::ostream& operator<<(std::ostream& out, const Key& key);

namespace scan {
constexpr std::uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21, kAltU = 22,
                       kAltI = 23, kAltO = 24, kAltP = 25, kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33,
                       kAltG = 34, kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38, kAltZ = 44, kAltX = 45,
                       kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49, kAltM = 50;
constexpr std::uint8_t kF1 = 59, kF10 = 68;
// No key of the PC keyboard gives this code: it stands for a key the terminal
// sent that the PC keyboard has no key for.
constexpr std::uint8_t kNoPcKey = 0;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                       kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace scan

namespace keys {
constexpr Key kEsc = Key::character(27);
constexpr Key kEnter = Key::character(13);
constexpr Key kBackspace = Key::character(8);
constexpr Key kAltQ = Key::extended(scan::kAltQ);
constexpr Key kUp = Key::extended(scan::kUp);
constexpr Key kDown = Key::extended(scan::kDown);
constexpr Key kLeft = Key::extended(scan::kLeft);
constexpr Key kRight = Key::extended(scan::kRight);
constexpr Key kPgUp = Key::extended(scan::kPgUp);
constexpr Key kPgDn = Key::extended(scan::kPgDn);
constexpr Key kDel = Key::extended(scan::kDel);
// A control sequence the terminal sent for a key the PC keyboard does not
// have: an extended key that no screen takes, so it is refused like one.
constexpr Key kUnknownSequence = Key::extended(scan::kNoPcKey);
}  // namespace keys

}  // namespace suite
