#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "suite/input/key.h"

namespace suite {

// Keys a terminal reports by name rather than as typed bytes.
enum class NamedKey {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  backspace,
  enter,
  // A key the PC keyboard does not have (F11, Shift+Tab, the keypad's centre).
  noPcKey,
};

// One thing the terminal reports: a byte of typed input (UTF-8 text, a
// control character, an Esc, or an 8-bit meta byte) or a named key.
struct InputEvent {
  static constexpr InputEvent byte(std::uint8_t value) { return InputEvent{false, value, NamedKey::up}; }
  static constexpr InputEvent named(NamedKey key) { return InputEvent{true, 0, key}; }

  bool isNamed = false;
  std::uint8_t value = 0;
  NamedKey key = NamedKey::up;
};

// The PC key of a named key: the extended key with its scan code, or the
// ordinary keys Backspace (8) and Enter (13).
Key keyOf(NamedKey key);
// Alt with a letter (either case) as the PC gives it; nothing for other characters.
std::optional<Key> altKeyOf(std::uint8_t ascii);

// Turns the terminal's input into PC keys. A control sequence is one key
// however the terminal description names its keys: a CSI (Esc [, parameters
// and intermediates up to the final byte), an SS3 (Esc O and the character
// after it) and Esc with one printable character (Alt with that character).
// The usual forms of the cursor, editing and function keys become their PC
// keys (Home as Esc [ 1 ~, Esc [ 7 ~, Esc [ H or Esc O H; Ctrl, Shift and Alt
// with them as the key itself), Alt with a letter its Alt key; any other
// sequence is keys::kUnknownSequence, never its characters. An Esc with
// nothing after it is Esc, once the caller reports that the short delay
// passed (settle); so is an Esc before a control or non-ASCII character, which
// then follows. Alt is Esc and the key, as every terminal sends it by
// default; a byte with the high bit set that starts no UTF-8 character is
// Alt with the letter of its low seven bits only on a terminal that sends
// 8-bit meta (eightBitMeta), else it is refused: a Latin-1 letter or a broken
// paste must not act as Alt+Q.
// Backspace is 8 whether 8 or 127 arrives, Enter 13 whether 13 or 10 arrives,
// Ctrl+letter is 1 to 26. A typed non-ASCII character becomes its code page 437
// byte (128 to 255). Input that gives no key (a character without such a
// byte, one cut off, a byte that starts none, a meta byte that is not a
// letter) is refused: it is counted, for the caller to beep, and nothing else.
class KeyDecoder {
 public:
  // Whether the terminal sends Alt with a key as the key's byte with the high
  // bit set; off until said.
  void eightBitMeta(bool sends) { eightBitMeta_ = sends; }
  void feed(InputEvent event);
  // No more input came within the short delay: a waiting Esc is a lone Esc and
  // a waiting lead byte alone is a meta key or refused.
  void settle();
  // True while an Esc or the start of a character waits for what follows; the
  // caller then waits the short delay for more input before calling settle.
  bool unsettled() const { return sequence_ != Sequence::none || have_ > 0; }
  bool hasKey() const { return !ready_.empty(); }
  // The next decoded key, oldest first.
  std::optional<Key> take();
  // How many inputs were refused since the last call.
  int takeRefused();

 private:
  // Where a control sequence stands: after its Esc, inside a CSI (or the
  // Linux console's Esc [ [ and its letter), or inside an SS3.
  enum class Sequence { none, escape, csi, consoleFunction, ss3 };

  void onByte(std::uint8_t byte);
  // The next byte of a control sequence; false when the byte ends the
  // sequence without belonging to it and is to be read on its own.
  bool onSequence(std::uint8_t byte);
  void endSequence(Key key);
  void onAscii(std::uint8_t byte);
  void onCharacter(char32_t codePoint);
  void onMeta(std::uint8_t byte);
  void refuse() { ++refused_; }

  std::deque<Key> ready_;
  Sequence sequence_ = Sequence::none;
  std::string parameters_;  // the parameter and intermediate bytes of the sequence so far
  std::array<std::uint8_t, 4> utf8_{};
  int have_ = 0;  // bytes of a UTF-8 character received so far
  int need_ = 0;  // bytes it will have
  bool eightBitMeta_ = false;
  int refused_ = 0;
};

}  // namespace suite
