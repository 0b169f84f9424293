#include "suite/host/curses_keys.h"

#include <curses.h>

namespace suite::host {

std::optional<InputEvent> inputEventOf(int cursesKey) {
  if (cursesKey >= 0 && cursesKey <= 255) return InputEvent::byte(static_cast<std::uint8_t>(cursesKey));
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10)) {
    return InputEvent::named(static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + cursesKey - KEY_F(1)));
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
    default: return std::nullopt;
  }
}

}  // namespace suite::host
