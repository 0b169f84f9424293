#pragma once

#include <optional>
#include <string>

namespace suite::host {

// Why a terminal of the type term (the setting TERM; null when it is unset)
// cannot carry the full screen: no type, a type the terminal database does
// not know, or one that cannot place the cursor or clear the screen (a dumb
// or hard-copy terminal); or, when no file can be opened (no descriptor
// left), the system's reason why the type could not be looked up. Nothing
// when it can. Looks the type up only; writes
// nothing to any terminal.
std::optional<std::string> unusableTerminalType(const char* term);

// Whether the terminal description in use can place the cursor and clear the
// screen, as a full screen needs.
bool carriesFullScreen();

// Whether Alt with a key comes as the key's byte with the high bit set: the
// description in use has a meta key (km) and the user's setting (the value
// of AV_8BIT_META; null when unset) is set and not empty. Terminals send Esc
// and the key by default, and a high byte is more often a letter of another
// character set than Alt.
bool sendsEightBitMeta(const char* setting);
// The same with the user's setting as the environment holds it.
bool sendsEightBitMeta();

// Whether the screen may carry UTF-8: the locale's character set (codeset,
// as nl_langinfo names it) is UTF-8 and the terminal type is no DEC VT
// (vt52, vt100, vt220 ...), which knows only its own character sets. Else
// lines and boxes are drawn in the terminal's line-drawing set and every
// other glyph as an ASCII character.
bool drawsUtf8(const char* codeset, const char* term);

}  // namespace suite::host
