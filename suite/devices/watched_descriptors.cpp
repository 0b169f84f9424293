/*
 * Keeps the watches in one list whose order is the servicing order: a new watch joins at the back
 * and a serviced one moves there, so the front has waited longest. Ids are never reused, so ending
 * a watch removes its own entry alone.
 */
#include "suite/devices/watched_descriptors.h"

#include <algorithm>
#include <utility>

namespace suite {

WatchedDescriptors::Watch WatchedDescriptors::watch(int descriptor, std::function<void()> onReadable) {
  const std::uint64_t id = nextId_++;
  entries_.push_back(Entry{id, descriptor, std::move(onReadable)});
  return Watch(this, id);
}

std::vector<int> WatchedDescriptors::descriptors() const {
  std::vector<int> descriptors;
  descriptors.reserve(entries_.size());
  for (const Entry& entry : entries_) descriptors.push_back(entry.descriptor);
  return descriptors;
}

bool WatchedDescriptors::service(int descriptor) {
  const auto found = std::find_if(entries_.begin(), entries_.end(), [descriptor](const Entry& entry) {
    return entry.descriptor == descriptor;
  });
  if (found == entries_.end()) return false;
  // Descriptors 3, 5, 7 become 3, 7, 5 when 5 is serviced.
  std::rotate(found, found + 1, entries_.end());
  // A copy: the action may end its own watch or start others.
  const std::function<void()> action = entries_.back().onReadable;
  // Cleared first, so a yield from before this action does not count.
  yielded_ = false;
  action();
  return std::exchange(yielded_, false);
}

void WatchedDescriptors::remove(std::uint64_t id) {
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace suite
