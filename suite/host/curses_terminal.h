#pragma once

#include <signal.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

#include "suite/host/color_pairs.h"
#include "suite/input/key_decoder.h"
#include "suite/screen/terminal.h"

struct screen;

namespace suite::host {

class TerminalGuard;
class EndSignals;

// The terminal the programs run on, through ncurses: raw mode (Ctrl+C is a
// key, not a signal), every CP437 byte drawn as its Unicode glyph (where the
// locale or the terminal takes no UTF-8, lines and boxes in the terminal's
// line-drawing set and the rest as ASCII stand-ins), the PC
// colours mapped to the terminal's, and only changed cells drawn. A terminal
// smaller than 80 x 25 shows a plain notice instead until it is made larger;
// keys typed meanwhile are refused with the bell. Key waits block in poll()
// and never spin. The terminal is given back on every way out: restore(),
// destruction, the end signals and crashes. One per process.
class CursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error when standard input and output are no terminal,
  // or when TERM names no terminal that can carry a full screen; nothing is
  // drawn then.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void render(const Console& console) override;
  // Blocks in ppoll on the keyboard and the descriptors together. A terminal
  // that has gone away is reported as a hang-up. Throws std::runtime_error
  // when a descriptor is not open, and std::logic_error for a wait without
  // limit after restore().
  Wake waitForInput(std::span<const int> descriptors, int timeoutMs) override;
  bool keyWaiting() override;
  // A hang-up or termination signal that has come (see EndSignals).
  std::optional<EndRequest> endAsked() override;
  std::int64_t steadyMs() override;
  void bell() override;
  // A terminal has no pitch: a tone is the bell.
  void tone(int hertz, int ticks) override;

  // Leaves the full-screen mode and puts the terminal as it was; after it the
  // object does nothing. Safe to call more than once.
  void restore();

 private:
  using SteadyClock = std::chrono::steady_clock;
  struct Cursor {
    int row = 1;
    int column = 1;
    bool visible = true;
    bool block = false;
    bool operator==(const Cursor&) const = default;
  };

  void setUpColors();
  // Draws the shown cells of a row from column first to last (from 0).
  void drawRun(int row, int first, int last);
  // visibility as curs_set takes it: 0 hidden, 1 normal, 2 block.
  void showCursorAs(int visibility);
  void placeCursor();
  void repaint();
  void showNotice();
  bool tooSmall() const;
  // Reads everything the terminal has sent so far into the decoder.
  int pump();
  std::optional<Key> takeKey();
  // While an Esc (or the start of a character) waits for what follows: the
  // milliseconds left of the short delay, counted from the last input. When
  // the delay has passed it settles the decoder instead; nothing then.
  std::optional<int> settleWait();

  ::screen* screen_ = nullptr;
  std::unique_ptr<TerminalGuard> guard_;
  std::unique_ptr<EndSignals> endSignals_;
  sigset_t originalMask_{};
  sigset_t waitMask_{};
  ColorPairs colors_;
  KeyDecoder decoder_;
  bool utf8_ = true;  // the screen may carry UTF-8
  std::array<Cell, Console::kRows * Console::kColumns> shown_{};
  Cursor cursor_;
  bool everRendered_ = false;
  std::uint64_t version_ = 0;
  bool small_ = false;
  int visibility_ = -1;
  bool cursorHidden_ = false;
  int emptyWakes_ = 0;
  std::optional<SteadyClock::time_point> settleBy_;
};

}  // namespace suite::host
