#include "suite/input/key_decoder.h"

#include <string_view>

#include "suite/text/cp437.h"
#include "suite/text/utf8.h"

namespace suite {
namespace {

constexpr std::uint8_t kEsc = 27;

// Scan codes of the letters A to Z with Alt, in the PC keyboard's rows.
constexpr std::array<std::uint8_t, 26> kAltScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

char32_t codePointOf(const std::array<std::uint8_t, 4>& bytes, int length) {
  char32_t value = bytes[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (bytes[static_cast<std::size_t>(i)] & 0x3F);
  return value;
}

constexpr std::size_t kMostParameterBytes = 16;

bool isParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// The first number of a CSI's parameters (1 when there is none); the others
// (the modifiers of Ctrl, Shift and Alt) do not change the key. Nothing for
// parameters that are not plain numbers: a private or intermediate byte.
std::optional<int> firstParameter(std::string_view parameters) {
  int first = 0;
  bool digits = false;
  bool inFirst = true;
  for (const char c : parameters) {
    if (c == ';') {
      inFirst = false;
    } else if (c >= '0' && c <= '9') {
      if (inFirst && first < 1000) first = first * 10 + (c - '0');
      digits = digits || inFirst;
    } else {
      return std::nullopt;
    }
  }
  return digits ? first : 1;
}

// The key of a letter that ends a cursor or function key sequence, in the
// CSI and SS3 forms alike.
std::optional<Key> keyOfFinalLetter(std::uint8_t final) {
  switch (final) {
    case 'A': return keyOf(NamedKey::up);
    case 'B': return keyOf(NamedKey::down);
    case 'C': return keyOf(NamedKey::right);
    case 'D': return keyOf(NamedKey::left);
    case 'H': return keyOf(NamedKey::home);
    case 'F': return keyOf(NamedKey::end);
    case 'P': return keyOf(NamedKey::f1);
    case 'Q': return keyOf(NamedKey::f2);
    case 'R': return keyOf(NamedKey::f3);
    case 'S': return keyOf(NamedKey::f4);
    default: return std::nullopt;
  }
}

// The key of the numbered form Esc [ n ~ (the rxvt forms end in ^ or @ with Ctrl).
std::optional<Key> keyOfNumber(int number) {
  switch (number) {
    case 1:
    case 7: return keyOf(NamedKey::home);
    case 2: return keyOf(NamedKey::insert);
    case 3: return keyOf(NamedKey::del);
    case 4:
    case 8: return keyOf(NamedKey::end);
    case 5: return keyOf(NamedKey::pageUp);
    case 6: return keyOf(NamedKey::pageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return Key::extended(static_cast<std::uint8_t>(scan::kF1 + number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return Key::extended(static_cast<std::uint8_t>(scan::kF1 + 5 + number - 17));
    default: return std::nullopt;
  }
}

Key csiKey(std::string_view parameters, std::uint8_t final) {
  const std::optional<int> number = firstParameter(parameters);
  if (!number) return keys::kUnknownSequence;
  std::optional<Key> key;
  if (final == '~' || final == '^' || final == '@') {
    key = keyOfNumber(*number);
  } else if (*number == 1) {
    key = keyOfFinalLetter(final);
  }
  return key.value_or(keys::kUnknownSequence);
}

// SS3 also carries the keys of the numeric keypad in application mode.
Key ss3Key(std::string_view parameters, std::uint8_t final) {
  if (!firstParameter(parameters)) return keys::kUnknownSequence;
  if (std::optional<Key> key = keyOfFinalLetter(final)) return *key;
  if (final == 'M') return keys::kEnter;
  if (final == 'X') return Key::character('=');
  if (final >= 'j' && final <= 'y')
    return Key::character(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
  return keys::kUnknownSequence;
}

}  // namespace

Key keyOf(NamedKey key) {
  switch (key) {
    case NamedKey::up: return Key::extended(scan::kUp);
    case NamedKey::down: return Key::extended(scan::kDown);
    case NamedKey::left: return Key::extended(scan::kLeft);
    case NamedKey::right: return Key::extended(scan::kRight);
    case NamedKey::home: return Key::extended(scan::kHome);
    case NamedKey::end: return Key::extended(scan::kEnd);
    case NamedKey::pageUp: return Key::extended(scan::kPgUp);
    case NamedKey::pageDown: return Key::extended(scan::kPgDn);
    case NamedKey::insert: return Key::extended(scan::kIns);
    case NamedKey::del: return Key::extended(scan::kDel);
    case NamedKey::backspace: return keys::kBackspace;
    case NamedKey::enter: return keys::kEnter;
    case NamedKey::noPcKey: return keys::kUnknownSequence;
    default: break;
  }
  const int function = static_cast<int>(key) - static_cast<int>(NamedKey::f1);
  return Key::extended(static_cast<std::uint8_t>(scan::kF1 + function));
}

std::optional<Key> altKeyOf(std::uint8_t ascii) {
  if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<std::uint8_t>(ascii - 'a' + 'A');
  if (ascii < 'A' || ascii > 'Z') return std::nullopt;
  return Key::extended(kAltScan[static_cast<std::size_t>(ascii - 'A')]);
}

void KeyDecoder::feed(InputEvent event) {
  if (event.isNamed) {
    settle();
    ready_.push_back(keyOf(event.key));
    return;
  }
  onByte(event.value);
}

void KeyDecoder::onByte(std::uint8_t byte) {
  if (have_ > 0) {
    if (utf8Continues(utf8_[0], have_, byte)) {
      utf8_[static_cast<std::size_t>(have_++)] = byte;
      if (have_ == need_) {
        const char32_t codePoint = codePointOf(utf8_, need_);
        have_ = need_ = 0;
        onCharacter(codePoint);
      }
      return;
    }
    settle();
  }
  if (sequence_ != Sequence::none && onSequence(byte)) return;
  if (byte < 0x80) {
    onAscii(byte);
  } else if (const int length = utf8Length(byte); length > 0) {
    utf8_[0] = byte;
    have_ = 1;
    need_ = length;
  } else {
    onMeta(byte);
  }
}

bool KeyDecoder::onSequence(std::uint8_t byte) {
  switch (sequence_) {
    case Sequence::escape:
      if (byte == kEsc) {
        ready_.push_back(keys::kEsc);
        return true;
      }
      if (byte == '[' || byte == 'O') {
        sequence_ = byte == '[' ? Sequence::csi : Sequence::ss3;
        parameters_.clear();
        return true;
      }
      if (byte >= 0x20 && byte < 0x7F) {
        endSequence(altKeyOf(byte).value_or(keys::kUnknownSequence));
        return true;
      }
      // Esc and a control or non-ASCII character: the two keys, one after the other.
      endSequence(keys::kEsc);
      return false;
    case Sequence::csi:
    case Sequence::ss3:
      if (sequence_ == Sequence::csi && byte == '[' && parameters_.empty()) {
        sequence_ = Sequence::consoleFunction;
        return true;
      }
      if (isParameterOrIntermediate(byte)) {
        if (parameters_.size() < kMostParameterBytes) parameters_.push_back(static_cast<char>(byte));
        return true;
      }
      if (isFinal(byte) && parameters_.size() < kMostParameterBytes) {
        endSequence(sequence_ == Sequence::csi ? csiKey(parameters_, byte) : ss3Key(parameters_, byte));
        return true;
      }
      if (isFinal(byte)) {
        endSequence(keys::kUnknownSequence);
        return true;
      }
      break;
    case Sequence::consoleFunction:
      // F1 to F5 of the Linux console: Esc [ [ A to Esc [ [ E.
      if (isFinal(byte)) {
        endSequence(byte >= 'A' && byte <= 'E'
                        ? Key::extended(static_cast<std::uint8_t>(scan::kF1 + byte - 'A'))
                        : keys::kUnknownSequence);
        return true;
      }
      break;
    case Sequence::none: return false;
  }
  // A sequence cut off by a byte that cannot continue it is one key, and the
  // byte is read on its own (an Esc starts the next sequence).
  settle();
  return false;
}

void KeyDecoder::endSequence(Key key) {
  sequence_ = Sequence::none;
  parameters_.clear();
  ready_.push_back(key);
}

void KeyDecoder::onAscii(std::uint8_t byte) {
  switch (byte) {
    case kEsc: sequence_ = Sequence::escape; return;
    case 8:
    case 127: ready_.push_back(keys::kBackspace); return;
    case 10:
    case 13: ready_.push_back(keys::kEnter); return;
    // Ctrl+@ (Ctrl+2) is the PC's extended key 3.
    case 0: ready_.push_back(Key::extended(3)); return;
    default: ready_.push_back(Key::character(byte)); return;
  }
}

void KeyDecoder::onCharacter(char32_t codePoint) {
  // Only the upper half: a typed picture character must not turn into a control key.
  if (std::optional<std::uint8_t> byte = cp437FromUnicode(codePoint); byte && *byte >= 0x80) {
    ready_.push_back(Key::character(*byte));
  } else {
    refuse();
  }
}

void KeyDecoder::onMeta(std::uint8_t byte) {
  const std::optional<Key> alt = altKeyOf(static_cast<std::uint8_t>(byte & 0x7F));
  if (eightBitMeta_ && alt) {
    ready_.push_back(*alt);
  } else {
    refuse();
  }
}

void KeyDecoder::settle() {
  switch (sequence_) {
    case Sequence::none: break;
    case Sequence::escape: endSequence(keys::kEsc); break;
    // Esc O alone is Alt+O as the terminal sends it.
    case Sequence::ss3: endSequence(parameters_.empty() ? *altKeyOf('O') : keys::kUnknownSequence); break;
    case Sequence::csi:
    case Sequence::consoleFunction: endSequence(keys::kUnknownSequence); break;
  }
  // A lead byte alone is a byte that starts no character; a character broken
  // off later is refused.
  if (have_ == 1) {
    onMeta(utf8_[0]);
  } else if (have_ > 1) {
    refuse();
  }
  have_ = need_ = 0;
}

int KeyDecoder::takeRefused() {
  const int refused = refused_;
  refused_ = 0;
  return refused;
}

std::optional<Key> KeyDecoder::take() {
  if (ready_.empty()) return std::nullopt;
  const Key key = ready_.front();
  ready_.pop_front();
  return key;
}

}  // namespace suite
