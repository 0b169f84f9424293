#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "suite/devices/registration.h"

namespace suite {

// The descriptors the screens want looked after while the program waits for
// a key (the serial line of a connection), each with what to do when it is
// readable. The key waits watch them all and run the action of the one that
// becomes readable, then wait on. An action reads what is waiting; one that
// leaves its descriptor readable (at its end, say) is woken again at once, so
// there it drops its watch. The owners open and close the descriptors; a
// watch only names them. Not copyable or movable: watches point at it.
class WatchedDescriptors {
 public:
  // One descriptor watched; the watch ends with this object (or its reset).
  using Watch = Registration<WatchedDescriptors>;

  WatchedDescriptors() = default;
  WatchedDescriptors(const WatchedDescriptors&) = delete;
  WatchedDescriptors& operator=(const WatchedDescriptors&) = delete;

  // Watches descriptor until the returned watch ends (destroyed or reset).
  [[nodiscard]] Watch watch(int descriptor, std::function<void()> onReadable);
  // The watched descriptors, the one serviced longest ago first.
  std::vector<int> descriptors() const;
  bool empty() const { return entries_.empty(); }
  // Runs the action of descriptor, which then goes last in the order, so a
  // busy line cannot starve the others. Nothing when it is not watched.
  // True when the action yielded to a key.
  bool service(int descriptor);
  // Said by an action that stops because a key is waiting (keys go first):
  // the wait takes that key before it shows the screen again.
  void yieldToKey() { yielded_ = true; }

 private:
  struct Entry {
    std::uint64_t id = 0;
    int descriptor = -1;
    std::function<void()> onReadable;
  };
  friend Watch;
  void remove(std::uint64_t id);

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  bool yielded_ = false;
};

}  // namespace suite
