#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "suite/base/exits.h"
#include "suite/input/key.h"
#include "suite/screen/console.h"

namespace suite {

// A watched descriptor that has something to read (or has reached its end).
struct Readable {
  int descriptor = -1;
  bool operator==(const Readable&) const = default;
};
// The time given to a wait ran out.
struct TimeUp {
  bool operator==(const TimeUp&) const = default;
};
// The system asks the program to end.
struct EndAsked {
  EndRequest request = EndRequest::terminate;
  bool operator==(const EndAsked&) const = default;
};
// What ended a wait for input.
using Wake = std::variant<Key, Readable, TimeUp, EndAsked>;

// The screen and keyboard behind the console model: the ncurses terminal in
// the programs, the scripted virtual terminal in tests.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the console as it is now (a renderer draws only the changed cells).
  virtual void render(const Console& console) = 0;
  // Waits until a key comes or one of descriptors is readable, at most
  // timeoutMs milliseconds (negative: no limit; 0: looks without waiting).
  // A request to end comes first, then a key that is there, then a readable
  // descriptor; descriptors are looked at in the order given. Never spins: it
  // blocks until input.
  virtual Wake waitForInput(std::span<const int> descriptors, int timeoutMs) = 0;
  // True when a key is waiting to be read; does not wait and consumes nothing.
  virtual bool keyWaiting() = 0;
  // A request of the system to end the program that has come since the last
  // wait, looked at without waiting. The waits report one as EndAsked before
  // any key or descriptor. Once reported, a request is not reported again.
  virtual std::optional<EndRequest> endAsked() = 0;
  // Milliseconds on a steady count, the time waits are measured in (virtual
  // time in tests).
  virtual std::int64_t steadyMs() = 0;
  // The console beep.
  virtual void bell() = 0;
  // A tone of the given pitch, lasting ticks clock ticks (18.2 a second).
  virtual void tone(int hertz, int ticks) = 0;

  // Waits for one key, at most timeoutMs milliseconds (negative: no limit).
  // Returns nothing when the time ran out.
  std::optional<Key> readKey(int timeoutMs) {
    const Wake wake = waitForInput({}, timeoutMs);
    if (const Key* key = std::get_if<Key>(&wake)) return *key;
    return std::nullopt;
  }
};

}  // namespace suite
