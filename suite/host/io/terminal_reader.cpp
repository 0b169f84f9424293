#include "suite/host/io/terminal_reader.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#include "suite/host/io/event_counts.h"

namespace suite::host {

std::unique_ptr<TerminalReader> TerminalReader::start(int terminal) {
  int readable = makeEventCounter();
  int roomMade = makeEventCounter();
  int stopSignal = makeEventCounter();
  if (readable < 0 || roomMade < 0 || stopSignal < 0) {
    closeDescriptor(readable);
    closeDescriptor(roomMade);
    closeDescriptor(stopSignal);
    return nullptr;
  }
  std::unique_ptr<TerminalReader> reader(new TerminalReader(terminal, readable, roomMade, stopSignal));
  // The thread starts with every signal blocked, so each still reaches the
  // loop that waits for it.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    reader->thread_ = std::thread([at = reader.get()] { at->run(); });
  } catch (const std::system_error&) {
    reader.reset();
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return reader;
}

TerminalReader::TerminalReader(int terminal, int readable, int roomMade, int stopSignal)
    : terminal_(terminal),
      readable_(readable),
      roomMade_(roomMade),
      stopSignal_(stopSignal),
      buffer_(std::make_unique<char[]>(kBuffered)) {}

TerminalReader::~TerminalReader() {
  stop();
  closeDescriptor(readable_);
  closeDescriptor(roomMade_);
  closeDescriptor(stopSignal_);
}

void TerminalReader::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  addCount(stopSignal_);
  thread_.join();
}

std::size_t TerminalReader::room() const {
  return kBuffered - static_cast<std::size_t>(written_.load() - taken_.load());
}

// readable_ is made to count by whichever side first finds it quiet with
// something to take.
void TerminalReader::tellReadable() {
  if (!told_.exchange(true)) addCount(readable_);
}

// Quiets readable_ once all is taken, then looks again: what the thread read
// meanwhile tells again, so nothing waits unannounced.
void TerminalReader::quietWhenEmpty(std::uint64_t taken) {
  if (!told_ || atEnd_) return;
  takeCount(readable_);
  told_ = false;
  if (written_ != taken || atEnd_) tellReadable();
}

ssize_t TerminalReader::take(char* buffer, std::size_t size) {
  // The end is looked at first: once it is set, every byte before it is
  // counted in written_.
  const bool atEnd = atEnd_.load(std::memory_order_acquire);
  const std::uint64_t written = written_.load(std::memory_order_acquire);
  std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  if (written == taken) {
    quietWhenEmpty(taken);
    if (atEnd) {
      errno = endError_;
      return endResult_;
    }
    errno = EAGAIN;
    return -1;
  }
  const std::size_t wanted = std::min<std::uint64_t>(size, written - taken);
  std::size_t copied = 0;
  while (copied < wanted) {
    const std::size_t at = taken % kBuffered;
    const std::size_t piece = std::min(wanted - copied, kBuffered - at);
    std::memcpy(buffer + copied, buffer_.get() + at, piece);
    copied += piece;
    taken += piece;
  }
  taken_ = taken;
  if (waitingForRoom_ && room() >= kRoomToRead && waitingForRoom_.exchange(false)) addCount(roomMade_);
  if (taken == written) quietWhenEmpty(taken);
  return static_cast<ssize_t>(copied);
}

void TerminalReader::run() {
  while (readOnce()) {
  }
}

// Sleeps, the buffer full, until the taker made kRoomToRead of room; false
// when the thread is to end.
bool TerminalReader::waitForRoom() {
  waitingForRoom_ = true;
  if (room() < kRoomToRead) {
    pollfd waits[2] = {{roomMade_, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
    takeCount(roomMade_);
  }
  waitingForRoom_ = false;
  return !stopping_;
}

// One read into the free part after the bytes waiting, once there is room
// and the terminal has something; false when the thread is to end.
bool TerminalReader::readOnce() {
  if (stopping_) return false;
  if (room() == 0) return waitForRoom();
  const std::uint64_t written = written_.load(std::memory_order_relaxed);
  const std::size_t at = written % kBuffered;
  const std::size_t space = std::min(room(), kBuffered - at);
  pollfd waits[2] = {{terminal_, POLLIN, 0}, {stopSignal_, POLLIN, 0}};
  ssize_t got = ::poll(waits, 2, -1);
  if (got < 0 && errno == EINTR) return true;
  if (got >= 0) {
    if (waits[1].revents != 0) return false;
    got = ::read(terminal_, buffer_.get() + at, space);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
  }
  if (got > 0) {
    written_ = written + static_cast<std::uint64_t>(got);
    tellReadable();
    return true;
  }
  endResult_ = got;
  endError_ = errno;
  atEnd_ = true;
  tellReadable();
  return false;
}

}  // namespace suite::host
