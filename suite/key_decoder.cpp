#include "suite/key_decoder.h"

#include "suite/cp437.h"

namespace suite {
namespace {

constexpr std::uint8_t kEsc = 27;

// Scan codes of the letters A to Z with Alt, in the PC keyboard's rows.
constexpr std::array<std::uint8_t, 26> kAltScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

// The length of the UTF-8 character a lead byte starts, or 0 when it starts none.
int utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether byte may follow the bytes so far: a continuation byte, with the
// second byte narrowed so that no overlong form, surrogate or code point past
// U+10FFFF gets through.
bool continues(const std::array<std::uint8_t, 4>& sofar, int have, std::uint8_t byte) {
  if (byte < 0x80 || byte > 0xBF) return false;
  if (have != 1) return true;
  switch (sofar[0]) {
    case 0xE0: return byte >= 0xA0;
    case 0xED: return byte <= 0x9F;
    case 0xF0: return byte >= 0x90;
    case 0xF4: return byte <= 0x8F;
    default: return true;
  }
}

char32_t codePointOf(const std::array<std::uint8_t, 4>& bytes, int length) {
  char32_t value = bytes[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (bytes[static_cast<std::size_t>(i)] & 0x3F);
  return value;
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
    if (continues(utf8_, have_, byte)) {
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
  if (escape_) {
    if (byte == kEsc) {
      ready_.push_back(keys::kEsc);
      return;
    }
    escape_ = false;
    if (byte < 0x80) {
      if (std::optional<Key> alt = altKeyOf(byte)) {
        ready_.push_back(*alt);
        return;
      }
    }
    // Esc and a character that makes no Alt key: the two keys, one after the other.
    ready_.push_back(keys::kEsc);
  }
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

void KeyDecoder::onAscii(std::uint8_t byte) {
  switch (byte) {
    case kEsc: escape_ = true; return;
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
  }
}

void KeyDecoder::onMeta(std::uint8_t byte) {
  if (std::optional<Key> alt = altKeyOf(static_cast<std::uint8_t>(byte & 0x7F))) ready_.push_back(*alt);
}

void KeyDecoder::settle() {
  if (escape_) {
    escape_ = false;
    ready_.push_back(keys::kEsc);
  }
  // A lead byte alone was a meta key; a character broken off later is dropped.
  if (have_ == 1) onMeta(utf8_[0]);
  have_ = need_ = 0;
}

std::optional<Key> KeyDecoder::take() {
  if (ready_.empty()) return std::nullopt;
  const Key key = ready_.front();
  ready_.pop_front();
  return key;
}

}  // namespace suite
