/*
 * Turns DOS text attributes into what a terminal can show: a colour pair, bold, reverse and blink.
 * lookOf asks allocate once for each colour combination and keeps the answer in looks_, adding
 * blink afterwards. allocate defines pairs through define_ as they are needed; when they run out
 * it borrows one from sharedLook, and failing that falls back to monochromeLook. What is shown for
 * a late combination can therefore depend on which came earlier.
 */
#include "suite/host/color_pairs.h"

#include <algorithm>
#include <utility>

#include "suite/host/dos_colors.h"

namespace suite::host {

ColorPairs::ColorPairs(int colors, int pairs, bool canBlink, DefinePair define)
    : canBlink_(canBlink), define_(std::move(define)) {
  if (colors >= 16 && pairs > kCombinations) {
    depth_ = Depth::sixteen;
    everyCombinationPaired_ = true;
  } else if (colors >= 8 && pairs > 1) {
    depth_ = colors >= 16 ? Depth::sixteen : Depth::eight;
    // Pair 0 belongs to the terminal's default colours, so one of the pairs is not counted.
    usablePairs_ = static_cast<std::size_t>(std::min(pairs - 1, kCombinations));
  }
}

CellLook ColorPairs::lookOf(std::uint8_t attribute) {
  // Bit 7 is blink, bits 4 to 6 the background, bits 0 to 3 the foreground: 0x1F is 15 on 1.
  const int combination = attribute & 0x7F;
  std::optional<CellLook>& known = looks_[static_cast<std::size_t>(combination)];
  if (!known) known = allocate(combination & 0x0F, combination >> 4);
  CellLook look = *known;
  const bool blinking = (attribute & 0x80) != 0;
  look.blink = canBlink_ && blinking;
  // Without colours a warning (blinking bright white) would be bold like any
  // bright value, and alike where nothing blinks: it is reversed as well.
  if (look.pair == 0 && blinking) look.reverse = true;
  return look;
}

CellLook ColorPairs::allocate(int foreground, int background) {
  if (depth_ == Depth::none) return monochromeLook(foreground, background);
  if (everyCombinationPaired_) {
    // 15 on 1 gets pair 1 + 16 + 15 = 32, and 0 on 0 gets 1, so pair 0 stays free.
    const auto pair = static_cast<short>(1 + background * 16 + foreground);
    define_(PairColors{pair, kAnsiOfDosColor[static_cast<std::size_t>(foreground)],
                       kAnsiOfDosColor[static_cast<std::size_t>(background)]});
    return CellLook{pair};
  }
  // Eight colours have no bright half: foreground 12 is shown as 4 in bold.
  const bool bold = depth_ == Depth::eight && foreground >= 8;
  const short shownForeground = kAnsiOfDosColor[static_cast<std::size_t>(bold ? foreground & 7 : foreground)];
  const short shownBackground = kAnsiOfDosColor[static_cast<std::size_t>(background)];
  // White and bright white share the pair of white on an 8-colour terminal.
  for (const PairColors& colors : defined_) {
    if (colors.foreground == shownForeground && colors.background == shownBackground)
      return CellLook{.pair = colors.pair, .bold = bold};
  }
  if (!runOut_ && defined_.size() < usablePairs_) {
    const PairColors colors{static_cast<short>(defined_.size() + 1), shownForeground, shownBackground};
    if (define_(colors)) {
      defined_.push_back(colors);
      return CellLook{.pair = colors.pair, .bold = bold};
    }
    // After one refusal no further pair is tried.
    runOut_ = true;
  }
  if (std::optional<CellLook> shared = sharedLook(shownForeground, shownBackground)) {
    shared->bold = bold;
    return *shared;
  }
  return monochromeLook(foreground, background);
}

std::optional<CellLook> ColorPairs::sharedLook(short foreground, short background) const {
  for (const PairColors& colors : defined_) {
    if (colors.foreground == background && colors.background == foreground)
      return CellLook{.pair = colors.pair, .reverse = true};
  }
  // Text stays readable, and blanks stay blank: the foreground differs from
  // the background exactly when the wanted one does.
  for (const PairColors& colors : defined_) {
    if (colors.background == background && (colors.foreground == background) == (foreground == background))
      return CellLook{.pair = colors.pair};
  }
  return std::nullopt;
}

CellLook ColorPairs::monochromeLook(int foreground, int background) {
  // 0x70 gives 7 > 0 and is reversed; 0x1F fails 1 > 7, so it is only bold.
  return CellLook{.bold = foreground >= 8, .reverse = background > (foreground & 7)};
}

}  // namespace suite::host
