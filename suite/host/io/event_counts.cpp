/*
 * Wraps an eventfd so that one side can raise a count and the other can wait on the descriptor and
 * clear it.
 */
#include "suite/host/io/event_counts.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace suite::host {

int makeEventCounter() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

bool addCount(int counter) {
  const std::uint64_t one = 1;
  ssize_t wrote = 0;
  while ((wrote = ::write(counter, &one, sizeof one)) < 0 && errno == EINTR) {
  }
  return wrote == sizeof one;
}

void takeCount(int descriptor) {
  std::uint64_t counted = 0;
  // One read takes the whole count; on a quiet counter it fails with EAGAIN and the loop ends.
  while (::read(descriptor, &counted, sizeof counted) < 0 && errno == EINTR) {
  }
}

void closeDescriptor(int& descriptor) {
  if (descriptor >= 0) ::close(std::exchange(descriptor, -1));
}

}  // namespace suite::host
