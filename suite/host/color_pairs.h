#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace suite::host {

// A colour pair as the terminal numbers it: pair number, ANSI foreground and background.
struct PairColors {
  short pair = 0;
  short foreground = 0;
  short background = 0;
  bool operator==(const PairColors&) const = default;
};

// How a cell is drawn: its colour pair (0: the terminal's own colours) and video attributes.
struct CellLook {
  short pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// The PC text colours (16 foregrounds, 8 backgrounds, blink in bit 7 of the
// attribute) on the colours and colour pairs a terminal has. Pair 0 is the
// terminal's own and never set.
// - 16 colours and a pair for each of the 128 combinations: each combination
//   has the pair 1 + background x 16 + foreground, set when it is first drawn
//   (a screen uses a handful, and each pair set costs at start).
// - Otherwise a pair is set when its combination is first drawn; with only 8
//   colours a bright foreground is the plain one in bold.
// - When the pairs run out (or the terminal refuses one), a new combination
//   takes a pair already set: its reverse, else one with the same background;
//   failing both it is drawn as on a terminal without colours.
// - Without colours: bright foregrounds in bold, a background brighter than
//   the foreground in reverse, and blinking cells (the warnings) in reverse.
// Blink is shown only where the terminal can blink.
class ColorPairs {
 public:
  // Sets a pair on the terminal; false when the terminal refused it.
  using DefinePair = std::function<bool(const PairColors&)>;

  ColorPairs() = default;
  // colors and pairs as the terminal counts them (0 without colours).
  ColorPairs(int colors, int pairs, bool canBlink, DefinePair define);

  // The look of a cell with the attribute; sets a pair first when needed.
  CellLook lookOf(std::uint8_t attribute);
  // True when every combination has a pair of its own, so that no cell is
  // ever drawn in pair 0.
  bool everyCombinationPaired() const { return everyCombinationPaired_; }

 private:
  enum class Depth { none, eight, sixteen };
  static constexpr int kCombinations = 16 * 8;

  CellLook allocate(int foreground, int background);
  std::optional<CellLook> sharedLook(short foreground, short background) const;
  static CellLook monochromeLook(int foreground, int background);

  Depth depth_ = Depth::none;
  std::size_t usablePairs_ = 0;
  bool canBlink_ = false;
  bool runOut_ = false;
  bool everyCombinationPaired_ = false;
  DefinePair define_;
  std::vector<PairColors> defined_;
  std::array<std::optional<CellLook>, kCombinations> looks_{};
};

}  // namespace suite::host
