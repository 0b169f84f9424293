#include "suite/host/line_drawing.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace suite::host {
namespace {

// CP437 bytes by their line-drawing letter: j lower right corner, k upper
// right, l upper left, m lower left, n crossing, q horizontal line, t u v w
// the tees (left, right, bottom, top), x vertical line; a checkerboard,
// h board, 0 block; + , - . the arrows right, left, up, down; ` diamond,
// f degree, g plus-minus, ~ bullet, y z less and greater or equal, { pi,
// } pound.
constexpr std::pair<std::uint8_t, char> kLetters[] = {
    {0xDA, 'l'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xC9, 'l'},  // ┌ ╒ ╓ ╔
    {0xBF, 'k'}, {0xB8, 'k'}, {0xB7, 'k'}, {0xBB, 'k'},  // ┐ ╕ ╖ ╗
    {0xC0, 'm'}, {0xD4, 'm'}, {0xD3, 'm'}, {0xC8, 'm'},  // └ ╘ ╙ ╚
    {0xD9, 'j'}, {0xBE, 'j'}, {0xBD, 'j'}, {0xBC, 'j'},  // ┘ ╛ ╜ ╝
    {0xC3, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xCC, 't'},  // ├ ╞ ╟ ╠
    {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB9, 'u'},  // ┤ ╡ ╢ ╣
    {0xC1, 'v'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xCA, 'v'},  // ┴ ╧ ╨ ╩
    {0xC2, 'w'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xCB, 'w'},  // ┬ ╤ ╥ ╦
    {0xC5, 'n'}, {0xD8, 'n'}, {0xD7, 'n'}, {0xCE, 'n'},  // ┼ ╪ ╫ ╬
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'},  // ─ ═ │ ║
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xDB, '0'},  // ░ ▒ ▓ █
    {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},  // ▄ ▌ ▐ ▀
    {0xFE, '0'}, {0x08, '0'}, {0x0A, '0'}, {0x16, '0'},  // ■ ◘ ◙ ▬
    {0x1A, '+'}, {0x10, '+'}, {0x1B, ','}, {0x11, ','},  // → ► ← ◄
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'},  // ↑ ▲ ↓ ▼
    {0x04, '`'}, {0xF8, 'f'}, {0xF1, 'g'}, {0x07, '~'},  // ♦ ° ± •
    {0xF9, '~'}, {0xFA, '~'}, {0xF3, 'y'}, {0xF2, 'z'},  // ∙ · ≤ ≥
    {0xE3, '{'}, {0x9C, '}'},                            // π £
};

}  // namespace

char lineDrawingLetter(std::uint8_t byte) {
  const auto* const found =
      std::find_if(std::begin(kLetters), std::end(kLetters),
                   [byte](const std::pair<std::uint8_t, char>& entry) { return entry.first == byte; });
  return found != std::end(kLetters) ? found->second : '\0';
}

}  // namespace suite::host
