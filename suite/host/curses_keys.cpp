#include "suite/host/curses_keys.h"

#include <curses.h>

#include <string_view>

namespace suite::host {
namespace {

constexpr int kPcFunctionKeys = 10;
// Terminals number F1 to F12 with Shift, Ctrl or both as F13 to F48.
constexpr int kFunctionKeysPerModifier = 12;

// A key with Shift, Ctrl or Alt as the terminal description names it: the
// shifted codes, and the extended capabilities kUP5, kHOM3 and the like
// (the modifier's digit after the key's name). The key itself, as the
// unmodified sequence gives it.
std::optional<NamedKey> modifiedKey(int cursesKey) {
  switch (cursesKey) {
    case KEY_SR: return NamedKey::up;
    case KEY_SF: return NamedKey::down;
    case KEY_SLEFT: return NamedKey::left;
    case KEY_SRIGHT: return NamedKey::right;
    case KEY_SHOME: return NamedKey::home;
    case KEY_SEND: return NamedKey::end;
    case KEY_SPREVIOUS: return NamedKey::pageUp;
    case KEY_SNEXT: return NamedKey::pageDown;
    case KEY_SIC: return NamedKey::insert;
    case KEY_SDC: return NamedKey::del;
    default: break;
  }
  const char* const capability = keyname(cursesKey);
  if (capability == nullptr) return std::nullopt;
  std::string_view name = capability;
  const std::size_t digits = name.find_last_not_of("0123456789");
  if (digits == std::string_view::npos || digits + 1 == name.size()) return std::nullopt;
  name = name.substr(0, digits + 1);
  const struct {
    std::string_view name;
    NamedKey key;
  } named[] = {
      {"kUP", NamedKey::up},      {"kDN", NamedKey::down},      {"kLFT", NamedKey::left},
      {"kRIT", NamedKey::right},  {"kHOM", NamedKey::home},     {"kEND", NamedKey::end},
      {"kPRV", NamedKey::pageUp}, {"kNXT", NamedKey::pageDown}, {"kIC", NamedKey::insert},
      {"kDC", NamedKey::del},
  };
  for (const auto& each : named) {
    if (each.name == name) return each.key;
  }
  return std::nullopt;
}

}  // namespace

InputEvent inputEventOf(int cursesKey) {
  if (cursesKey >= 0 && cursesKey <= 255) return InputEvent::byte(static_cast<std::uint8_t>(cursesKey));
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(63)) {
    const int function = (cursesKey - KEY_F(1)) % kFunctionKeysPerModifier;
    if (function >= kPcFunctionKeys) return InputEvent::named(NamedKey::noPcKey);
    return InputEvent::named(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + function));
  }
  switch (cursesKey) {
    case KEY_UP: return InputEvent::named(NamedKey::up);
    case KEY_DOWN: return InputEvent::named(NamedKey::down);
    case KEY_LEFT: return InputEvent::named(NamedKey::left);
    case KEY_RIGHT: return InputEvent::named(NamedKey::right);
    case KEY_HOME:
    case KEY_A1: return InputEvent::named(NamedKey::home);
    case KEY_END:
    case KEY_C1: return InputEvent::named(NamedKey::end);
    case KEY_PPAGE:
    case KEY_A3: return InputEvent::named(NamedKey::pageUp);
    case KEY_NPAGE:
    case KEY_C3: return InputEvent::named(NamedKey::pageDown);
    case KEY_IC: return InputEvent::named(NamedKey::insert);
    case KEY_DC: return InputEvent::named(NamedKey::del);
    case KEY_BACKSPACE: return InputEvent::named(NamedKey::backspace);
    case KEY_ENTER: return InputEvent::named(NamedKey::enter);
    default: break;
  }
  if (const std::optional<NamedKey> key = modifiedKey(cursesKey)) return InputEvent::named(*key);
  // Any other key the terminal sent is one key that no screen takes.
  return InputEvent::named(NamedKey::noPcKey);
}

}  // namespace suite::host
