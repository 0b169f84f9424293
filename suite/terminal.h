#pragma once

#include <optional>

#include "suite/console.h"
#include "suite/key.h"

namespace suite {

// The screen and keyboard behind the console model: the ncurses terminal in
// the programs, the scripted virtual terminal in tests.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the console as it is now (a renderer draws only the changed cells).
  virtual void render(const Console& console) = 0;
  // Waits for one key, at most timeoutMs milliseconds (negative: no limit).
  // Returns nothing when the time ran out. Never spins: it blocks until input.
  virtual std::optional<Key> readKey(int timeoutMs) = 0;
  // True when a key is waiting to be read; does not wait and consumes nothing.
  virtual bool keyWaiting() = 0;
  // The console beep.
  virtual void bell() = 0;
  // A tone of the given pitch, lasting ticks clock ticks (18.2 a second).
  virtual void tone(int hertz, int ticks) = 0;
};

}  // namespace suite
